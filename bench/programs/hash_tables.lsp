; Hash tables: 100000 FIXNUM keys and 100000 string keys, each stored in a
; table made with :SIZE 16000 and then looked up twice (by a copy of the
; string); five rounds. The name hash puts these string keys into 486 of
; the 16000 buckets, so their lookups scan bucket lists of about 200 entries.
; target: 0.5
(defun string-keys (n)
  (let ((keys nil))
    (dotimes (i n keys) (setq keys (cons (format nil "k~D" i) keys)))))
(defvar *strings* (string-keys 100000))
(defvar *found* 0)
(defun fixnum-round ()
  (let ((table (make-hash-table :size 16000)))
    (dotimes (i 100000) (setf (gethash (* i 3) table) i))
    (dotimes (pass 2)
      (dotimes (i 100000)
        (when (gethash (* i 3) table) (setq *found* (1+ *found*)))))))
(defun string-round ()
  (let ((table (make-hash-table :size 16000 :test #'equal)))
    (dolist (k *strings*) (setf (gethash k table) k))
    (dotimes (pass 2)
      (dolist (k *strings*)
        (when (gethash (subseq k 0) table) (setq *found* (1+ *found*)))))))
(dotimes (round 5) (fixnum-round) (string-round))
(print *found*)
