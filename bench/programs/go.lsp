; target: 0.5
; GO out of nested forms: from inside LET and from a closure called through
; FUNCALL, back to a tag of the enclosing TAGBODY.
(defun count-up (n)
  (let ((i 0))
    (tagbody
     again
       (let ((j (1+ i)))
         (setq i j)
         (if (< j n) (go again))))
    i))
(defun count-with-closure (n)
  (let ((i 0) (step nil))
    (tagbody
       (setq step (lambda () (setq i (1+ i)) (if (< i n) (go again) (go done))))
     again
       (funcall step)
     done)
    i))
(dotimes (k 36000)
  (count-up 100)
  (count-with-closure 100))
