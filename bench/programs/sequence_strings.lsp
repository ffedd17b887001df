; SUBSEQ, CONCATENATE and SEARCH over strings of about 4000 characters.
; target: 0.5
(defvar *text* "")
(dotimes (i 200)
  (setq *text* (concatenate 'string *text* "the quick brown fox jumps over the lazy dog ")))
(defvar *n* 0)
(dotimes (k 9000)
  (let ((piece (subseq *text* (mod k 1000) (+ 4000 (mod k 1000)))))
    (setq *n* (+ *n* (length (concatenate 'string piece "lazy cat" piece))))
    (setq *n* (+ *n* (search "lazy cat" (concatenate 'string piece "lazy cat"))))
    (setq *n* (+ *n* (or (search "dog the" piece) 0)))))
(print *n*)
