; target: 1.0
; A million structures: each made with keyword arguments and a default, read
; through its accessors and updated with SETF of an accessor.
(defstruct point x (y 0) (z 0))
(defun run (n)
  (let ((sum 0))
    (dotimes (i n sum)
      (let ((p (make-point :x (rem i 100) :y 1)))
        (setf (point-z p) (+ (point-x p) (point-y p)))
        (setq sum (+ sum (point-z p)))))))
(print (run 1000000))
