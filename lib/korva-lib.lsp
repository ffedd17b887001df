;;; The KORVA library: the macros and functions a Common Lisp programmer
;;; reaches for first, written on the built-ins. (load "korva-lib") loads
;;; it from any directory. Its symbols live in the package KORVA-LIB, which
;;; USER uses; a user's own definition shadows one of them after
;;; (shadow 'name) in USER.

;; Read in whatever package the loader is in: every name here is written
;; with its package, so nothing new is interned there.
(korva:unless (korva:find-package "KORVA-LIB")
  (korva:make-package "KORVA-LIB" :use '("KORVA")))
(korva:in-package "KORVA-LIB")

(dolist (part '("korva-lib-places" "korva-lib-control" "korva-lib-streams"
                "korva-lib-portable" "korva-lib-tools" "korva-lib-classes"))
  (unless (load part :verbose nil)
    (error "the library part ~A did not load" part)))

;; The names USER already has only because they were read (no value, no
;; function, no properties) give way to the library's; a name the user gave
;; a meaning keeps it and shadows the library's.
(defun adopt-library (package)
  (let ((table (package-obarray "KORVA-LIB")))
    (dotimes (i (length table))
      (dolist (name (aref table i))
        (multiple-value-bind (present status) (find-symbol (symbol-name name) package)
          (when (and (member status '(:internal :external)) (not (eq present name)))
            (if (or (boundp present) (fboundp present) (symbol-plist present))
                (shadow (symbol-name name) package)
                (unintern present package)))))))
  (use-package "KORVA-LIB" package))

(adopt-library "USER")
