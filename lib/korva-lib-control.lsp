;;; Multiple values, type dispatch, assertions and destructuring.

(in-package "KORVA-LIB")
(export '(multiple-value-bind multiple-value-list multiple-value-setq
          typecase etypecase ecase assert check-type destructuring-bind))

;;; (MULTIPLE-VALUE-BIND (var...) form body...): binds the variables to the
;;; values of FORM (NIL for missing ones, extra values dropped) around BODY.
(defmacro multiple-value-bind (variables form &rest body)
  (list 'multiple-value-call
        (list 'function (cons 'lambda (cons (append '(&optional) variables (list '&rest (make-symbol "MORE")))
                                            body)))
        form))

;;; (MULTIPLE-VALUE-LIST form): a list of the values of FORM.
(defmacro multiple-value-list (form)
  (list 'multiple-value-call '(function list) form))

;;; (MULTIPLE-VALUE-SETQ (var...) form): assigns the values of FORM to the
;;; variables (NIL for missing ones); the result is the first value.
(defmacro multiple-value-setq (variables form)
  (if (null variables)
      (list 'nth-value 0 form)
      (let ((temps (mapcar #'(lambda (variable) (make-symbol (symbol-name variable))) variables)))
        (list 'multiple-value-call
              (list 'function
                    (list 'lambda (append '(&optional) temps (list '&rest (make-symbol "MORE")))
                          (cons 'setq (mapcan #'list variables temps))
                          (car temps)))
              form))))

;;; Type names of Common Lisp that TYPEP does not know are read as the same
;;; types here (integers are FIXNUMs, floats FLONUMs) by TYPECASE, ETYPECASE
;;; and CHECK-TYPE. TYPEP itself keeps its own vocabulary.
(defun typep-type (type)
  (cond ((consp type)
         (if (member (car type) '(and or not))
             (cons (car type) (mapcar #'typep-type (cdr type)))
             type))
        ((not (symbolp type)) type)
        (t (let ((name (symbol-name type)))
             (cond ((string= name "INTEGER") 'fixnum)
                   ((member name '("FLOAT" "SINGLE-FLOAT" "DOUBLE-FLOAT" "SHORT-FLOAT" "LONG-FLOAT") :test #'string=)
                    'flonum)
                   ((string= name "REAL") '(or fixnum flonum ratio))
                   ((string= name "VECTOR") '(or array string))
                   ((string= name "SIMPLE-VECTOR") 'array)
                   ((string= name "SIMPLE-STRING") 'string)
                   ((string= name "SEQUENCE") '(or list array string))
                   ((string= name "BOOLEAN") '(member t nil))
                   (t type))))))

;; T, or OTHERWISE read in any package.
(defun catch-all-p (type)
  (or (eq type t) (and (symbolp type) type (string= (symbol-name type) "OTHERWISE"))))

;; The clauses of a TYPECASE as COND clauses on the variable KEY.
(defun typecase-clauses (key clauses)
  (mapcar #'(lambda (clause)
              (unless (consp clause) (error "bad TYPECASE clause: ~S" clause))
              (list (if (catch-all-p (car clause))
                        t
                        (list 'typep key (list 'quote (typep-type (car clause)))))
                    (cons 'progn (cdr clause))))
          clauses))

;;; (TYPECASE key (type form...)...): the forms of the first clause whose
;;; type the key's value has; a clause of type T or OTHERWISE always
;;; matches. NIL when none matches.
(defmacro typecase (keyform &rest clauses)
  (let ((key (make-symbol "KEY")))
    (list 'let (list (list key keyform))
          (cons 'cond (typecase-clauses key clauses)))))

;;; (ETYPECASE key (type form...)...): TYPECASE that signals an error when
;;; no clause matches.
(defmacro etypecase (keyform &rest clauses)
  (let ((key (make-symbol "KEY")))
    (list 'let (list (list key keyform))
          (append (list 'cond) (typecase-clauses key clauses)
                  (list (list t (list 'error "ETYPECASE: ~S is not of type ~S" key
                                      (list 'quote (cons 'or (mapcar #'car clauses))))))))))

;;; (ECASE key (keys form...)...): CASE that signals an error when no
;;; clause matches.
(defmacro ecase (keyform &rest clauses)
  (let ((key (make-symbol "KEY"))
        (keys nil))
    (dolist (clause clauses)
      (setq keys (append keys (if (listp (car clause)) (car clause) (list (car clause))))))
    (list 'let (list (list key keyform))
          (append (list 'case key) clauses
                  (list (list t (list 'error "ECASE: ~S is not one of ~S" key (list 'quote keys))))))))

;;; (ASSERT test [(place...) [format-string argument...]]): signals a
;;; continuable error while TEST is false; continuing tests it again, so the
;;; places can be set in the break loop first. The result is NIL.
(defmacro assert (test &optional places datum &rest arguments)
  (let ((again (make-symbol "AGAIN")))
    (list 'tagbody again
          (list 'unless test
                (append (list 'cerror "test the assertion again")
                        (if (stringp datum)
                            (cons datum arguments)
                            (list "assertion ~S failed" (list 'quote test))))
                (list 'go again)))))

;;; (CHECK-TYPE place type [description]): signals a continuable error
;;; while the value of PLACE is not of TYPE; continuing checks it again, so
;;; the place can be set in the break loop first. The result is NIL.
(defmacro check-type (place type &optional description)
  (let ((again (make-symbol "AGAIN"))
        (value (make-symbol "VALUE")))
    (list 'tagbody again
          (list 'let (list (list value place))
                (list 'unless (list 'typep value (list 'quote (typep-type type)))
                      (list 'cerror "check the new value" "~S is ~S, not ~A" (list 'quote place) value
                            (or description (format nil "of type ~S" type)))
                      (list 'go again))))))

;; The lambda list split into (lambda-list tail (temporary . pattern)...):
;; TAIL is the variable of a dotted tail (or NIL), and each list in a
;; required position is replaced by a temporary.
(defun flatten-lambda-list (lambda-list)
  (let ((flat nil) (nested nil) (required t))
    (do ((rest lambda-list (cdr rest)))
        ((atom rest) (cons flat (cons rest nested)))
      (let ((parameter (car rest)))
        (when (member parameter '(&optional &rest &key &aux &allow-other-keys))
          (setq required nil))
        (if (and required (consp parameter))
            (let ((temp (make-symbol "PART")))
              (setq nested (append nested (list (cons temp parameter))))
              (setq flat (append flat (list temp))))
            (setq flat (append flat (list parameter))))))))

;; The number of conses along the cdrs of X.
(defun cons-count (x)
  (do ((n 0 (1+ n)) (rest x (cdr rest)))
      ((atom rest) n)))

;;; (DESTRUCTURING-BIND lambda-list expression body...): binds the
;;; parameters of LAMBDA-LIST (an ordinary lambda list; a dotted tail and
;;; lists in required positions are taken apart too) to the elements of the
;;; list EXPRESSION returns, around BODY.
(defmacro destructuring-bind (lambda-list expression &rest body)
  (let* ((split (flatten-lambda-list lambda-list))
         (tail (cadr split))
         (whole (make-symbol "WHOLE"))
         (more (make-symbol "MORE")))
    (dolist (part (cddr split))
      (setq body (list (append (list 'destructuring-bind (cdr part) (car part)) body))))
    (if (null tail)
        (list 'apply (list 'function (cons 'lambda (cons (car split) body))) expression)
        ;; APPLY spreads the conses; the tail is what the parameters left.
        (list 'let (list (list whole expression))
              (list 'apply
                    (list 'function
                          (list 'lambda (append (car split) (list '&rest more))
                                (append (list 'let (list (list tail (list 'nthcdr (list '- (list 'cons-count whole) (list 'length more)) whole))))
                                        body)))
                    whole)))))
