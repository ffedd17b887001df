; target: 0.5
; RETURN-FROM out of loops: a function leaving DOLIST and DOTIMES early, and
; a named block left from inside a LET.
(defun position-of (item list)
  (let ((i 0))
    (dolist (x list)
      (if (eq x item) (return-from position-of i))
      (setq i (1+ i)))
    nil))
(defun first-square-above (n)
  (dotimes (i n)
    (if (> (* i i) n) (return-from first-square-above i))))
(defun clamp (x)
  (block clamp
    (let ((y (* x 2)))
      (if (> y 100) (return-from clamp 100))
      y)))
(let ((l '(a b c d e f g h i j)))
  (dotimes (k 300000)
    (position-of 'f l)
    (first-square-above 50)
    (clamp k)))
