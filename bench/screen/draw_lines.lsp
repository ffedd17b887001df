; One million short lines in mode 18, against the same loop calling + with
; the same arguments: drawing should cost at most twice as much.
(defun draw-lines (n)
  (dotimes (i n)
    (let ((x (rem i 630)) (y (rem (* 7 i) 470)))
      (move x y (+ x 9) (+ y 6)))))

(defun add-numbers (n)
  (dotimes (i n)
    (let ((x (rem i 630)) (y (rem (* 7 i) 470)))
      (+ x y (+ x 9) (+ y 6)))))

(defun seconds (function n)
  (let ((start (get-internal-run-time)))
    (funcall function n)
    (/ (- (get-internal-run-time) start) 1000.0)))

(mode 18)
(let* ((n 1000000)
       (with-draw (seconds #'draw-lines n))
       (with-plus (seconds #'add-numbers n)))
  (mode 3)
  (format t "lines: ~a s  plus: ~a s  ratio: ~a~%" with-draw with-plus (/ with-draw with-plus)))
