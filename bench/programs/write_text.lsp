; target: 0.5
; Writes a text file of 20 MB, 328000 lines of 60 characters, with PRINC
; and WRITE-CHAR, then deletes it.
(defun write-line-of (s i words)
  (princ words s)
  (princ (+ 100000 (rem i 900000)) s)
  (dotimes (j 12) (write-char #\a s) (write-char #\b s))
  (terpri s))
(defun write-text (name lines)
  (let ((s (open name :direction :output :if-exists :supersede))
        (words "the quick brown fox jumps, no "))
    (dotimes (i lines) (write-line-of s i words))
    (close s)))
(write-text "stream-bench-written.txt" 328000)
(delete-file "stream-bench-written.txt")
