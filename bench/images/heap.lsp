; A heap of about one million live cells for the image benchmark: lists,
; strings, symbols with properties and structures (and a hash table, in
; table.lsp). Runs on korva and on CLISP alike.
(defstruct point x y)
(defvar *numbers* nil)
(defvar *strings* nil)
(defvar *symbols* nil)
(defvar *points* nil)
(dotimes (i 200000) (setq *numbers* (cons (+ i 1000) *numbers*)))
(dotimes (i 50000) (setq *strings* (cons (format nil "string ~d" i) *strings*)))
(dotimes (i 20000)
  (let ((s (intern (format nil "SYMBOL-~d" i))))
    (setf (get s 'index) (+ i 1000))
    (setf (get s 'name) (symbol-name s))
    (setq *symbols* (cons s *symbols*))))
(dotimes (i 40000) (setq *points* (cons (make-point :x (+ i 1000) :y (- -1000 i)) *points*)))
