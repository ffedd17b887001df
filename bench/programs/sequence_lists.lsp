; REVERSE, REMOVE, FIND, POSITION and REDUCE over a list of 60000 numbers,
; repeated.
; target: 0.5
(defun numbers (n)
  (let ((l nil))
    (dotimes (i n l) (setq l (cons (mod (* i 7) 1000) l)))))
(defvar *l* (numbers 60000))
(defvar *sum* 0)
(dotimes (k 240)
  (setq *sum* (+ *sum* (length (reverse *l*))))
  (setq *sum* (+ *sum* (length (remove 3 *l*))))
  (setq *sum* (+ *sum* (if (find 1001 *l*) 1 0)))
  (setq *sum* (+ *sum* (position 5 *l*)))
  (setq *sum* (+ *sum* (mod (reduce #'+ *l*) 1000))))
(print *sum*)
