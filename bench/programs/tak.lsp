; target: 0.5
; The Takeuchi function: deep call trees.
(defun tak (x y z)
  (if (not (< y x)) z
      (tak (tak (- x 1) y z) (tak (- y 1) z x) (tak (- z 1) x y))))
(dotimes (i 200) (tak 18 12 6))
