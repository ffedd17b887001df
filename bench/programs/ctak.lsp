; target: 1.0
; The Takeuchi function with every call left through THROW to a CATCH.
(defun ctak (x y z) (catch 'ctak (ctak-aux x y z)))
(defun ctak-aux (x y z)
  (if (not (< y x))
      (throw 'ctak z)
      (ctak-aux (catch 'ctak (ctak-aux (- x 1) y z))
                (catch 'ctak (ctak-aux (- y 1) z x))
                (catch 'ctak (ctak-aux (- z 1) x y)))))
(dotimes (i 100) (ctak 18 12 6))
