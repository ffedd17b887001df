; The hash table of the image benchmark's heap: 50000 entries.
(defvar *table* (make-hash-table))
(dotimes (i 50000) (setf (gethash (+ i 1000) *table*) (* i 1.5)))
