;;; Modifying places: INCF, DECF, PUSH, POP, PUSHNEW and DEFSETF. They work
;;; on every place SETF knows (variables, CAR, NTH, AREF, GET, GETF, GETHASH,
;;; structure accessors, instance variables inside methods...) and evaluate
;;; the subforms of the place once, left to right. (No RETURN here: these
;;; run at every expansion, and leaving a block is dearer than a call.)

(in-package "KORVA-LIB")
(export '(incf decf push pop pushnew defsetf))

;;; A place is taken apart at expansion time into bindings of temporaries
;;; for its subforms, a form that reads it, and a function that makes the
;;; form storing a value into it. Temporaries are made by MAKE-SYMBOL: an
;;; expansion uses no GENSYM number.

;; True for a form whose value cannot change between evaluations.
(defun constant-form-p (form)
  (if (consp form) (eq (car form) 'quote) (or (not (symbolp form)) (constantp form))))

;; True for a form that changes nothing when evaluated: a constant or a variable.
(defun quiet-form-p (form)
  (or (atom form) (eq (car form) 'quote)))

(defun all-quiet-p (forms)
  (or (null forms) (and (quiet-form-p (car forms)) (all-quiet-p (cdr forms)))))

;; The subforms as (bindings . forms): a subform keeps its place when it is
;; a constant, or a variable that no form evaluated after it can assign.
(defun bind-subforms (forms later)
  (let ((bindings nil) (result nil))
    (do ((rest forms (cdr rest)))
        ((null rest) (cons bindings result))
      (let ((form (car rest)))
        (if (or (constant-form-p form)
                (and (symbolp form) (all-quiet-p (cdr rest)) (all-quiet-p later)))
            (setq result (append result (list form)))
            (let ((temp (make-symbol "TEMP")))
              (setq bindings (append bindings (list (list temp form))))
              (setq result (append result (list temp)))))))))

;; The place with its macros expanded.
(defun expand-place (place)
  (if (and (consp place) (nth-value 1 (macroexpand-1 place)))
      (expand-place (macroexpand-1 place))
      place))

;; The place as (bindings access store-maker), LATER being the forms that
;; the caller evaluates after the place's subforms.
(defun place-parts (place later)
  (setq place (expand-place place))
  (cond ((atom place)
         (list nil place #'(lambda (value) (list 'setf place value))))
        ((eq (car place) 'getf) (getf-place-parts place later))
        (t (let* ((split (bind-subforms (cdr place) later))
                  (access (cons (car place) (cdr split))))
             (list (car split) access #'(lambda (value) (list 'setf access value)))))))

;; (GETF place indicator [default]) holds a place of its own, which a new
;; property is stored back into.
(defun getf-place-parts (place later)
  (let* ((inner (place-parts (cadr place) (append (cddr place) later)))
         (split (bind-subforms (cddr place) later))
         (inner-access (cadr inner)))
    (list (append (car inner) (car split))
          (cons 'getf (cons inner-access (cdr split)))
          #'(lambda (value) (list 'setf (list 'getf inner-access (cadr split)) value)))))

(defun with-bindings (bindings form)
  (if bindings (list 'let* bindings form) form))

;; Stores into the place the value that MAKE-VALUE builds from its reading.
(defun update-place (place later make-value)
  (let ((parts (place-parts place later)))
    (with-bindings (car parts) (funcall (caddr parts) (funcall make-value (cadr parts))))))

;; An item evaluated before the place needs a temporary unless nothing in
;; the place can change it; the result is (bindings . item-form).
(defun bind-item (item place-bindings)
  (if (or (constant-form-p item) (and (symbolp item) (null place-bindings)))
      (cons nil item)
      (let ((temp (make-symbol "ITEM")))
        (cons (list (list temp item)) temp))))

;;; (INCF place [delta]), (DECF place [delta]): add DELTA (default 1) to
;;; the number in PLACE, or subtract it; the result is the new value.
;;; A variable, the commonest place, takes the shortest way.
(defmacro incf (place &optional (delta 1))
  (if (and (symbolp place) place)
      (list 'setq place (list '+ place delta))
      (update-place place (list delta) #'(lambda (access) (list '+ access delta)))))

(defmacro decf (place &optional (delta 1))
  (if (and (symbolp place) place)
      (list 'setq place (list '- place delta))
      (update-place place (list delta) #'(lambda (access) (list '- access delta)))))

;;; (PUSH item place): put ITEM in front of the list in PLACE; the result
;;; is the new list. ITEM is evaluated before the place's subforms.
(defmacro push (item place)
  (if (and (symbolp place) place)
      (list 'setq place (list 'cons item place))
      (push-into-place item place)))

(defun push-into-place (item place)
  (let* ((parts (place-parts place nil))
         (item-parts (bind-item item (car parts))))
    (with-bindings (append (car item-parts) (car parts))
                   (funcall (caddr parts) (list 'cons (cdr item-parts) (cadr parts))))))

;;; (PUSHNEW item place [:test f] [:test-not f] [:key f]): PUSH unless the
;;; list already has the item, compared as ADJOIN compares.
(defmacro pushnew (item place &rest options)
  (let* ((parts (place-parts place options))
         (item-parts (bind-item item (car parts))))
    (with-bindings (append (car item-parts) (car parts))
                   (funcall (caddr parts)
                            (append (list 'adjoin (cdr item-parts) (cadr parts)) options)))))

;;; (POP place): the first element of the list in PLACE, which is left
;;; holding the rest of the list.
(defmacro pop (place)
  (if (and (symbolp place) place)
      (list 'prog1 (list 'car place) (list 'setq place (list 'cdr place)))
      (pop-from-place place)))

(defun pop-from-place (place)
  (let ((parts (place-parts place nil))
        (old (make-symbol "LIST")))
    (list 'let* (append (car parts) (list (list old (cadr parts))))
          (list 'prog1 (list 'car old) (funcall (caddr parts) (list 'cdr old))))))

;;; (DEFSETF access update [documentation]): (SETF (access args...) value)
;;; calls (update args... value). Only this short form exists; UPDATE may be
;;; a function or a macro. It replaces a setter DEFSTRUCT gave ACCESS.
(defmacro defsetf (access update &rest more)
  (unless (and (symbolp access) access (symbolp update) update
               (or (null more) (and (stringp (car more)) (null (cdr more)))))
    (error "DEFSETF takes two names (only its short form exists): ~S" (cons access (cons update more))))
  (list 'progn
        (list 'remprop (list 'quote access) ''*setf*)
        (list 'putprop (list 'quote access)
              (list 'function (list 'lambda '(&rest forms) (list 'update-call (list 'quote update) 'forms)))
              ''*setf-lambda*)
        (list 'quote access)))

;; The store form for a DEFSETF place: the place's argument forms, then the
;; value, which SETF has already evaluated.
(defun update-call (update forms)
  (cons update (append (butlast forms) (list (list 'quote (car (last forms)))))))
