; target: 0.5
; DO and DOTIMES loops with assignment.
(dotimes (k 4)
  (let ((s 0))
    (do ((i 0 (1+ i))) ((= i 1000000)) (setq s (+ s (rem i 7))))
    (dotimes (j 1000000) (setq s (- s 1)))
    s))
