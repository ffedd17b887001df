;;; Streams bound around a body, and files.

(in-package "KORVA-LIB")
(export '(with-open-file with-output-to-string with-input-from-string probe-file))

;;; (WITH-OPEN-FILE (var filespec option...) body...): binds VAR to
;;; (OPEN filespec option...) around BODY and closes the stream however the
;;; body is left (a normal end, an error, THROW, RETURN-FROM, GO). When OPEN
;;; returns NIL (:IF-DOES-NOT-EXIST NIL...) VAR is NIL and nothing is closed.
(defmacro with-open-file (binding &rest body)
  (unless (and (consp binding) (symbolp (car binding)) (consp (cdr binding)))
    (error "WITH-OPEN-FILE wants (variable filespec option...), not ~S" binding))
  (let ((stream (make-symbol "STREAM")))
    (list 'let* (list (list stream (cons 'open (cdr binding)))
                      (list (car binding) stream))
          (list 'unwind-protect (cons 'progn body)
                (list 'if stream (list 'close stream))))))

;;; (WITH-OUTPUT-TO-STRING (var) body...): binds VAR to a new string
;;; output stream around BODY; the result is the string written to it.
(defmacro with-output-to-string (binding &rest body)
  (unless (and (consp binding) (symbolp (car binding)) (null (cdr binding)))
    (error "WITH-OUTPUT-TO-STRING wants (variable), not ~S" binding))
  (list 'let (list (list (car binding) '(make-string-output-stream)))
        (cons 'progn body)
        (list 'get-output-stream-string (car binding))))

;;; (WITH-INPUT-FROM-STRING (var string [:start n] [:end n]) body...): binds
;;; VAR to a stream reading the characters of STRING from START to END
;;; around BODY; the result is the value of BODY.
(defmacro with-input-from-string (binding &rest body)
  (unless (and (consp binding) (symbolp (car binding)) (consp (cdr binding)))
    (error "WITH-INPUT-FROM-STRING wants (variable string option...), not ~S" binding))
  (let ((start 0) (end nil))
    (do ((options (cddr binding) (cddr options)))
        ((null options))
      (cond ((and (eq (car options) :start) (consp (cdr options))) (setq start (cadr options)))
            ((and (eq (car options) :end) (consp (cdr options))) (setq end (cadr options)))
            (t (error "WITH-INPUT-FROM-STRING takes only :START and :END, not ~S" options))))
    (list 'let (list (list (car binding) (list 'make-string-input-stream (cadr binding) start end)))
          (cons 'progn body))))

;;; (PROBE-FILE filespec): the full name of the file when it exists, else NIL.
(defun probe-file (filespec)
  (if (open filespec :direction :probe) (truename filespec) nil))
