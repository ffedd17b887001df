;;; What portable Common Lisp source needs to load here: declarations are
;;; accepted and ignored (types, optimisation, IGNORE...), except a local
;;; SPECIAL declaration, which cannot be honoured and is reported; a
;;; SPECIAL proclamation marks the symbols special. Names of declarations
;;; and situations are compared by name, so they may be read in any package.

(in-package "KORVA-LIB")
(export '(declare the proclaim declaim eval-when locally))

(defun named-p (thing name)
  (and (symbolp thing) thing (string= (symbol-name thing) name)))

;;; (DECLARE specifier...): ignored where it stands (the evaluator skips it
;;; without expanding it); its value is NIL. A (SPECIAL var...) specifier
;;; signals an error naming it.
(defmacro declare (&rest specifiers)
  (dolist (specifier specifiers nil)
    (when (and (consp specifier) (named-p (car specifier) "SPECIAL"))
      (error "local SPECIAL declarations are not supported: ~S" specifier))))

;;; (THE type form): the values of FORM; the type is not checked.
(defmacro the (type form)
  form)

;;; (PROCLAIM declaration): (SPECIAL symbol...) marks the symbols special,
;;; as DEFVAR does (constants are left as they are); every other
;;; proclamation is ignored. The result is NIL.
(defun proclaim (declaration)
  (when (and (consp declaration) (named-p (car declaration) "SPECIAL"))
    (dolist (name (cdr declaration))
      (unless (constantp name) (mark-as-special name))))
  nil)

;;; (DECLAIM declaration...): PROCLAIM of each declaration, unevaluated.
(defmacro declaim (&rest declarations)
  (list 'dolist (list 'declaration (list 'quote declarations)) '(proclaim declaration)))

;;; (EVAL-WHEN (situation...) body...): the body, evaluated when the
;;; situations include :EXECUTE (or the older EVAL), as when source is
;;; loaded; a body only for compile time is left out. NIL otherwise.
(defmacro eval-when (situations &rest body)
  (if (dolist (situation situations nil)
        (when (or (named-p situation "EXECUTE") (named-p situation "EVAL")) (return t)))
      (cons 'progn body)
      nil))

;;; (LOCALLY declaration... form...): the forms, as PROGN.
(defmacro locally (&rest body)
  (cons 'progn body))
