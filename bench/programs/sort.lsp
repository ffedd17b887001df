; target: 0.5
; SORT of 20000 numbers from a small linear congruential generator.
(defun numbers (n)
  (let ((x 1) (l nil))
    (dotimes (i n) (setq x (mod (+ (* x 75) 74) 65537)) (setq l (cons x l)))
    l))
(dotimes (k 65) (sort (numbers 20000) #'<))
