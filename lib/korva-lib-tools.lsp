;;; Trees and looking symbols up.

(in-package "KORVA-LIB")
(export '(copy-tree apropos))

;;; (COPY-TREE tree): a copy of every cons of TREE (cars and cdrs); atoms
;;; are shared. Long lists are copied along their cdrs without recursion.
(defun copy-tree (tree)
  (if (atom tree)
      tree
      (let* ((head (list (copy-tree (car tree))))
             (tail head))
        (do ((rest (cdr tree) (cdr rest)))
            ((atom rest) (rplacd tail rest) head)
          (setq tail (cdr (rplacd tail (list (copy-tree (car rest))))))))))

;; True when TEXT occurs in NAME, compared without regard to case.
(defun name-contains-p (name text)
  (let ((size (length text)))
    (do ((start 0 (1+ start)))
        ((> (+ start size) (length name)) nil)
      (when (string-equal text name :start2 start :end2 (+ start size))
        (return t)))))

;; The symbols accessible in PACKAGE whose names contain TEXT, by name.
(defun apropos-symbols (text package)
  (let ((found nil))
    (dolist (table (cons (package-obarray package nil)
                         (cons (package-obarray package)
                               (mapcar #'package-obarray (package-use-list package)))))
      (dotimes (i (length table))
        (dolist (name (aref table i))
          (when (and (name-contains-p (symbol-name name) text)
                     (eq (find-symbol (symbol-name name) package) name)
                     (not (member name found)))
            (setq found (cons name found))))))
    (sort found #'(lambda (a b) (string< (symbol-name a) (symbol-name b))))))

;; What a function is, in words.
(defun function-kind (function)
  (case (type-of function)
    (subr "built-in function")
    (fsubr "special form")
    (closure (if (eq (car (get-lambda-expression function)) 'macro) "macro" "function"))
    (t "function")))

;;; (APROPOS text [package]): prints each symbol accessible in PACKAGE
;;; (default the current package) whose name contains TEXT (a string or a
;;; symbol's name; case does not matter), in name order, with what it is
;;; bound to: its kind of function and its value (long values cut short).
;;; No value is returned.
(defun apropos (text &optional (package *package*))
  (let ((text (if (symbolp text) (symbol-name text) text)))
    (dolist (name (apropos-symbols text package))
      (format t "~&~S" name)
      (when (fboundp name)
        (format t "  ~A" (function-kind (symbol-function name))))
      (when (boundp name)
        (let ((*print-length* 8) (*print-level* 3))
          (format t "  ~A = ~S" (if (constantp name) "constant" "variable") (symbol-value name))))
      (terpri))
    (values)))
