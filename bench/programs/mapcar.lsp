; target: 0.5
; MAPCAR over long lists.
(defun build (n)
  (let ((l nil))
    (dotimes (i n) (setq l (cons i l)))
    l))
(let ((l (build 100000)))
  (dotimes (k 350) (setq l (mapcar #'1+ l)))
  (length l))
