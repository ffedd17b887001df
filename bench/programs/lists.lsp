; target: 0.5
; Building, reversing and measuring lists.
(defun build (n)
  (let ((l nil))
    (dotimes (i n) (setq l (cons i l)))
    l))
(defun rev (l)
  (let ((r nil))
    (dolist (x l r) (setq r (cons x r)))))
(dotimes (k 20) (length (rev (build 100000))))
