; target: 0.5
; DOTIMES, DOLIST, DO, LOOP and PROG with SETQ and PSETQ: the iteration forms
; themselves, with little else.
(setq x nil)
(dotimes (i 1000000) (setq x i))
(let ((l '(a b c d e f g h i j)) (y nil))
  (dotimes (i 100000) (dolist (e l) (setq y e))))
(let ((a 'a) (b 'b))
  (dotimes (i 300000) (psetq a b b a)))
(dotimes (i 100000)
  (do ((a 'a b) (b 'b a) (l '(a b) (cdr l))) ((null l)) (setq x a)))
(dotimes (i 100000)
  (block outer (loop (return-from outer (setq x i)))))
(let ((n 0))
  (prog () top (setq n (1+ n)) (if (< n 300000) (go top))))
