; target: 1.0
; A million messages: each reads and updates an instance variable in a method
; that the receiver's class inherits from its superclass.
(setq counter (send class :new '(count)))
(send counter :answer :isnew '() '((setq count 0) self))
(send counter :answer :bump '(n) '((setq count (+ count n))))
(send counter :answer :count '() '(count))
(setq sub-counter (send class :new '(extra) nil counter))
(setq c (send sub-counter :new))
(dotimes (i 1000000) (send c :bump 1))
(print (send c :count))
