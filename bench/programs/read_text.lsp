; target: 0.5
; setup: stream_text.lsp
; Reads the 20 MB text file the setup wrote, twice (back to the start with
; FILE-POSITION): nine lines in ten with READ-LINE, the tenth character by
; character with READ-CHAR.
(defun read-text (s)
  (let ((lines 0) (characters 0))
    (do ((more t)) ((not more))
      (if (zerop (rem lines 10))
          (do ((c (read-char s nil :end) (read-char s nil :end)))
              ((or (eq c :end) (eql c #\Newline)) (setq more (characterp c)))
            (setq characters (1+ characters)))
          (let ((line (read-line s nil)))
            (setq more (stringp line))
            (if more (setq characters (+ characters (length line))))))
      (if more (setq lines (1+ lines))))
    (list lines characters)))
(let ((s (open "stream-bench.txt")))
  (print (read-text s))
  (file-position s :start)
  (print (read-text s))
  (close s))
