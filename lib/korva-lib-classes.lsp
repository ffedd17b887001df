;;; Classes and methods of the object system as one form each. These are
;;; not CLOS: DEFCLASS, DEFMETHOD and DEFGENERIC stay undefined, so CLOS
;;; code stops at its first form with "unbound function".

(in-package "KORVA-LIB")
(export '(define-class define-method))

;;; (SEND class-object :SET-NAME name): gives a class the name it prints
;;; with, a string or a symbol's name; only a method of CLASS can set it.
(send class :answer :set-name '(name)
      '((setq pname (if (symbolp name) (symbol-name name) name))
        self))

;;; (DEFINE-CLASS name (instance-variable...) [:class-variables (name...)]
;;; [:superclass class]): makes a class, (SEND CLASS :NEW ...), with those
;;; variables and superclass (default OBJECT), named NAME, and makes it the
;;; value of the special variable NAME. Evaluating it again makes a new
;;; class; instances of the old one keep theirs. The result is NAME.
(defmacro define-class (name variables &key class-variables (superclass 'object))
  (unless (and (symbolp name) name (listp variables) (listp class-variables))
    (error "DEFINE-CLASS wants a name and lists of variables: ~S ~S" name variables))
  (list 'progn
        (list 'defparameter name
              (list 'send 'class :new (list 'quote variables) (list 'quote class-variables) superclass))
        (list 'send name :set-name (symbol-name name))
        (list 'quote name)))

;;; (DEFINE-METHOD class selector (parameter...) body...): the method for
;;; SELECTOR in instances of CLASS (a form giving the class), (SEND class
;;; :ANSWER ...): when (SEND object selector argument...) runs it, SELF is
;;; the object, the parameters are bound to the arguments and the instance
;;; and class variables are variables. A second definition replaces the
;;; first. The result is the class.
(defmacro define-method (class-form selector parameters &rest body)
  (list 'send class-form :answer (list 'quote selector) (list 'quote parameters) (list 'quote body)))
