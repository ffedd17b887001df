; Loop-heavy interpreted code: DOTIMES, DOLIST, DO and LOOP with SETQ and
; PSETQ, no other built-ins. Run by loop_bench.sh in
; korva and in CLISP's interpreter alike.
(setq x nil)
(dotimes (i 3000000) (setq x i))
(let ((l '(a b c d e f g h i j)) (y nil))
  (dotimes (i 300000) (dolist (e l) (setq y e))))
(let ((a 'a) (b 'b))
  (dotimes (i 1000000) (psetq a b b a)))
(dotimes (i 300000)
  (do ((a 'a b) (b 'b a) (l '(a b) nil)) ((if l nil t)) (setq x a)))
(dotimes (i 300000)
  (block outer (loop (return-from outer (setq x i)))))
