; Building, reversing and measuring lists.
(defun build (n)
  (let ((l nil))
    (dotimes (i n) (setq l (cons i l)))
    l))
(dotimes (k 20) (length (reverse (build 100000))))
