; One million short lines in mode 18. bench/screen/additions.lsp is the same
; loop calling + with the same arguments instead.
(mode 18)
(dotimes (i 1000000)
  (let ((x (rem i 630)) (y (rem (* 7 i) 470)))
    (move x y (+ x 9) (+ y 6))))
(mode 3)
