; The loop of bench/screen/lines.lsp with + in place of MOVE.
(mode 18)
(dotimes (i 1000000)
  (let ((x (rem i 630)) (y (rem (* 7 i) 470)))
    (+ x y (+ x 9) (+ y 6))))
(mode 3)
