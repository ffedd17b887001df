; The text file read_text.lsp reads: 20 MB, 328000 lines of 60 characters.
(let ((s (open "stream-bench.txt" :direction :output :if-exists :supersede)))
  (dotimes (i 328000)
    (princ "the quick brown fox jumps, no " s)
    (princ (+ 100000 (rem i 900000)) s)
    (princ " abcdefghijklmnopqrstuvw" s)
    (terpri s))
  (close s))
