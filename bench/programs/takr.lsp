; target: 0.5
; The Takeuchi function spread over 100 distinct functions, each calling
; four others, so that calls go through many different definitions.
(defun tak0 (x y z)
  (if (not (< y x)) z
      (tak68 (tak88 (1- x) y z) (tak17 (1- y) z x) (tak98 (1- z) x y))))
(defun tak1 (x y z)
  (if (not (< y x)) z
      (tak27 (tak45 (1- x) y z) (tak41 (1- y) z x) (tak22 (1- z) x y))))
(defun tak2 (x y z)
  (if (not (< y x)) z
      (tak10 (tak61 (1- x) y z) (tak52 (1- y) z x) (tak59 (1- z) x y))))
(defun tak3 (x y z)
  (if (not (< y x)) z
      (tak58 (tak87 (1- x) y z) (tak75 (1- y) z x) (tak68 (1- z) x y))))
(defun tak4 (x y z)
  (if (not (< y x)) z
      (tak33 (tak12 (1- x) y z) (tak61 (1- y) z x) (tak96 (1- z) x y))))
(defun tak5 (x y z)
  (if (not (< y x)) z
      (tak91 (tak65 (1- x) y z) (tak71 (1- y) z x) (tak96 (1- z) x y))))
(defun tak6 (x y z)
  (if (not (< y x)) z
      (tak81 (tak96 (1- x) y z) (tak12 (1- y) z x) (tak44 (1- z) x y))))
(defun tak7 (x y z)
  (if (not (< y x)) z
      (tak61 (tak14 (1- x) y z) (tak43 (1- y) z x) (tak50 (1- z) x y))))
(defun tak8 (x y z)
  (if (not (< y x)) z
      (tak76 (tak51 (1- x) y z) (tak34 (1- y) z x) (tak82 (1- z) x y))))
(defun tak9 (x y z)
  (if (not (< y x)) z
      (tak23 (tak83 (1- x) y z) (tak66 (1- y) z x) (tak79 (1- z) x y))))
(defun tak10 (x y z)
  (if (not (< y x)) z
      (tak92 (tak33 (1- x) y z) (tak45 (1- y) z x) (tak82 (1- z) x y))))
(defun tak11 (x y z)
  (if (not (< y x)) z
      (tak97 (tak12 (1- x) y z) (tak15 (1- y) z x) (tak92 (1- z) x y))))
(defun tak12 (x y z)
  (if (not (< y x)) z
      (tak33 (tak21 (1- x) y z) (tak4 (1- y) z x) (tak73 (1- z) x y))))
(defun tak13 (x y z)
  (if (not (< y x)) z
      (tak65 (tak29 (1- x) y z) (tak87 (1- y) z x) (tak90 (1- z) x y))))
(defun tak14 (x y z)
  (if (not (< y x)) z
      (tak58 (tak30 (1- x) y z) (tak10 (1- y) z x) (tak35 (1- z) x y))))
(defun tak15 (x y z)
  (if (not (< y x)) z
      (tak64 (tak9 (1- x) y z) (tak53 (1- y) z x) (tak37 (1- z) x y))))
(defun tak16 (x y z)
  (if (not (< y x)) z
      (tak95 (tak20 (1- x) y z) (tak28 (1- y) z x) (tak74 (1- z) x y))))
(defun tak17 (x y z)
  (if (not (< y x)) z
      (tak57 (tak8 (1- x) y z) (tak56 (1- y) z x) (tak19 (1- z) x y))))
(defun tak18 (x y z)
  (if (not (< y x)) z
      (tak78 (tak50 (1- x) y z) (tak30 (1- y) z x) (tak27 (1- z) x y))))
(defun tak19 (x y z)
  (if (not (< y x)) z
      (tak91 (tak66 (1- x) y z) (tak29 (1- y) z x) (tak36 (1- z) x y))))
(defun tak20 (x y z)
  (if (not (< y x)) z
      (tak32 (tak97 (1- x) y z) (tak65 (1- y) z x) (tak98 (1- z) x y))))
(defun tak21 (x y z)
  (if (not (< y x)) z
      (tak89 (tak11 (1- x) y z) (tak80 (1- y) z x) (tak98 (1- z) x y))))
(defun tak22 (x y z)
  (if (not (< y x)) z
      (tak55 (tak88 (1- x) y z) (tak72 (1- y) z x) (tak84 (1- z) x y))))
(defun tak23 (x y z)
  (if (not (< y x)) z
      (tak11 (tak46 (1- x) y z) (tak74 (1- y) z x) (tak89 (1- z) x y))))
(defun tak24 (x y z)
  (if (not (< y x)) z
      (tak80 (tak56 (1- x) y z) (tak29 (1- y) z x) (tak54 (1- z) x y))))
(defun tak25 (x y z)
  (if (not (< y x)) z
      (tak88 (tak21 (1- x) y z) (tak2 (1- y) z x) (tak6 (1- z) x y))))
(defun tak26 (x y z)
  (if (not (< y x)) z
      (tak56 (tak47 (1- x) y z) (tak39 (1- y) z x) (tak74 (1- z) x y))))
(defun tak27 (x y z)
  (if (not (< y x)) z
      (tak92 (tak94 (1- x) y z) (tak34 (1- y) z x) (tak69 (1- z) x y))))
(defun tak28 (x y z)
  (if (not (< y x)) z
      (tak29 (tak59 (1- x) y z) (tak51 (1- y) z x) (tak31 (1- z) x y))))
(defun tak29 (x y z)
  (if (not (< y x)) z
      (tak73 (tak82 (1- x) y z) (tak62 (1- y) z x) (tak38 (1- z) x y))))
(defun tak30 (x y z)
  (if (not (< y x)) z
      (tak92 (tak78 (1- x) y z) (tak58 (1- y) z x) (tak71 (1- z) x y))))
(defun tak31 (x y z)
  (if (not (< y x)) z
      (tak84 (tak28 (1- x) y z) (tak94 (1- y) z x) (tak46 (1- z) x y))))
(defun tak32 (x y z)
  (if (not (< y x)) z
      (tak43 (tak2 (1- x) y z) (tak59 (1- y) z x) (tak26 (1- z) x y))))
(defun tak33 (x y z)
  (if (not (< y x)) z
      (tak80 (tak32 (1- x) y z) (tak41 (1- y) z x) (tak44 (1- z) x y))))
(defun tak34 (x y z)
  (if (not (< y x)) z
      (tak43 (tak12 (1- x) y z) (tak31 (1- y) z x) (tak30 (1- z) x y))))
(defun tak35 (x y z)
  (if (not (< y x)) z
      (tak84 (tak18 (1- x) y z) (tak58 (1- y) z x) (tak4 (1- z) x y))))
(defun tak36 (x y z)
  (if (not (< y x)) z
      (tak80 (tak11 (1- x) y z) (tak3 (1- y) z x) (tak56 (1- z) x y))))
(defun tak37 (x y z)
  (if (not (< y x)) z
      (tak39 (tak14 (1- x) y z) (tak60 (1- y) z x) (tak0 (1- z) x y))))
(defun tak38 (x y z)
  (if (not (< y x)) z
      (tak42 (tak33 (1- x) y z) (tak95 (1- y) z x) (tak95 (1- z) x y))))
(defun tak39 (x y z)
  (if (not (< y x)) z
      (tak9 (tak56 (1- x) y z) (tak80 (1- y) z x) (tak91 (1- z) x y))))
(defun tak40 (x y z)
  (if (not (< y x)) z
      (tak16 (tak54 (1- x) y z) (tak7 (1- y) z x) (tak86 (1- z) x y))))
(defun tak41 (x y z)
  (if (not (< y x)) z
      (tak37 (tak12 (1- x) y z) (tak25 (1- y) z x) (tak45 (1- z) x y))))
(defun tak42 (x y z)
  (if (not (< y x)) z
      (tak37 (tak82 (1- x) y z) (tak67 (1- y) z x) (tak29 (1- z) x y))))
(defun tak43 (x y z)
  (if (not (< y x)) z
      (tak95 (tak26 (1- x) y z) (tak9 (1- y) z x) (tak23 (1- z) x y))))
(defun tak44 (x y z)
  (if (not (< y x)) z
      (tak62 (tak74 (1- x) y z) (tak57 (1- y) z x) (tak80 (1- z) x y))))
(defun tak45 (x y z)
  (if (not (< y x)) z
      (tak6 (tak16 (1- x) y z) (tak83 (1- y) z x) (tak85 (1- z) x y))))
(defun tak46 (x y z)
  (if (not (< y x)) z
      (tak68 (tak64 (1- x) y z) (tak39 (1- y) z x) (tak22 (1- z) x y))))
(defun tak47 (x y z)
  (if (not (< y x)) z
      (tak45 (tak37 (1- x) y z) (tak81 (1- y) z x) (tak50 (1- z) x y))))
(defun tak48 (x y z)
  (if (not (< y x)) z
      (tak56 (tak93 (1- x) y z) (tak56 (1- y) z x) (tak58 (1- z) x y))))
(defun tak49 (x y z)
  (if (not (< y x)) z
      (tak4 (tak70 (1- x) y z) (tak17 (1- y) z x) (tak0 (1- z) x y))))
(defun tak50 (x y z)
  (if (not (< y x)) z
      (tak28 (tak81 (1- x) y z) (tak99 (1- y) z x) (tak61 (1- z) x y))))
(defun tak51 (x y z)
  (if (not (< y x)) z
      (tak22 (tak36 (1- x) y z) (tak74 (1- y) z x) (tak27 (1- z) x y))))
(defun tak52 (x y z)
  (if (not (< y x)) z
      (tak9 (tak19 (1- x) y z) (tak12 (1- y) z x) (tak9 (1- z) x y))))
(defun tak53 (x y z)
  (if (not (< y x)) z
      (tak38 (tak32 (1- x) y z) (tak87 (1- y) z x) (tak41 (1- z) x y))))
(defun tak54 (x y z)
  (if (not (< y x)) z
      (tak18 (tak35 (1- x) y z) (tak12 (1- y) z x) (tak70 (1- z) x y))))
(defun tak55 (x y z)
  (if (not (< y x)) z
      (tak28 (tak40 (1- x) y z) (tak60 (1- y) z x) (tak22 (1- z) x y))))
(defun tak56 (x y z)
  (if (not (< y x)) z
      (tak38 (tak83 (1- x) y z) (tak23 (1- y) z x) (tak58 (1- z) x y))))
(defun tak57 (x y z)
  (if (not (< y x)) z
      (tak23 (tak17 (1- x) y z) (tak30 (1- y) z x) (tak75 (1- z) x y))))
(defun tak58 (x y z)
  (if (not (< y x)) z
      (tak95 (tak11 (1- x) y z) (tak46 (1- y) z x) (tak12 (1- z) x y))))
(defun tak59 (x y z)
  (if (not (< y x)) z
      (tak67 (tak7 (1- x) y z) (tak26 (1- y) z x) (tak52 (1- z) x y))))
(defun tak60 (x y z)
  (if (not (< y x)) z
      (tak7 (tak39 (1- x) y z) (tak1 (1- y) z x) (tak70 (1- z) x y))))
(defun tak61 (x y z)
  (if (not (< y x)) z
      (tak67 (tak69 (1- x) y z) (tak39 (1- y) z x) (tak53 (1- z) x y))))
(defun tak62 (x y z)
  (if (not (< y x)) z
      (tak0 (tak63 (1- x) y z) (tak28 (1- y) z x) (tak25 (1- z) x y))))
(defun tak63 (x y z)
  (if (not (< y x)) z
      (tak94 (tak39 (1- x) y z) (tak27 (1- y) z x) (tak86 (1- z) x y))))
(defun tak64 (x y z)
  (if (not (< y x)) z
      (tak94 (tak7 (1- x) y z) (tak20 (1- y) z x) (tak25 (1- z) x y))))
(defun tak65 (x y z)
  (if (not (< y x)) z
      (tak52 (tak94 (1- x) y z) (tak88 (1- y) z x) (tak45 (1- z) x y))))
(defun tak66 (x y z)
  (if (not (< y x)) z
      (tak38 (tak99 (1- x) y z) (tak25 (1- y) z x) (tak92 (1- z) x y))))
(defun tak67 (x y z)
  (if (not (< y x)) z
      (tak72 (tak25 (1- x) y z) (tak45 (1- y) z x) (tak15 (1- z) x y))))
(defun tak68 (x y z)
  (if (not (< y x)) z
      (tak67 (tak5 (1- x) y z) (tak48 (1- y) z x) (tak19 (1- z) x y))))
(defun tak69 (x y z)
  (if (not (< y x)) z
      (tak66 (tak71 (1- x) y z) (tak20 (1- y) z x) (tak51 (1- z) x y))))
(defun tak70 (x y z)
  (if (not (< y x)) z
      (tak74 (tak12 (1- x) y z) (tak36 (1- y) z x) (tak89 (1- z) x y))))
(defun tak71 (x y z)
  (if (not (< y x)) z
      (tak24 (tak6 (1- x) y z) (tak4 (1- y) z x) (tak60 (1- z) x y))))
(defun tak72 (x y z)
  (if (not (< y x)) z
      (tak80 (tak29 (1- x) y z) (tak55 (1- y) z x) (tak65 (1- z) x y))))
(defun tak73 (x y z)
  (if (not (< y x)) z
      (tak46 (tak48 (1- x) y z) (tak30 (1- y) z x) (tak29 (1- z) x y))))
(defun tak74 (x y z)
  (if (not (< y x)) z
      (tak14 (tak86 (1- x) y z) (tak80 (1- y) z x) (tak7 (1- z) x y))))
(defun tak75 (x y z)
  (if (not (< y x)) z
      (tak84 (tak50 (1- x) y z) (tak26 (1- y) z x) (tak74 (1- z) x y))))
(defun tak76 (x y z)
  (if (not (< y x)) z
      (tak53 (tak78 (1- x) y z) (tak44 (1- y) z x) (tak3 (1- z) x y))))
(defun tak77 (x y z)
  (if (not (< y x)) z
      (tak9 (tak19 (1- x) y z) (tak94 (1- y) z x) (tak8 (1- z) x y))))
(defun tak78 (x y z)
  (if (not (< y x)) z
      (tak24 (tak1 (1- x) y z) (tak79 (1- y) z x) (tak99 (1- z) x y))))
(defun tak79 (x y z)
  (if (not (< y x)) z
      (tak97 (tak84 (1- x) y z) (tak91 (1- y) z x) (tak74 (1- z) x y))))
(defun tak80 (x y z)
  (if (not (< y x)) z
      (tak4 (tak2 (1- x) y z) (tak67 (1- y) z x) (tak68 (1- z) x y))))
(defun tak81 (x y z)
  (if (not (< y x)) z
      (tak1 (tak24 (1- x) y z) (tak9 (1- y) z x) (tak53 (1- z) x y))))
(defun tak82 (x y z)
  (if (not (< y x)) z
      (tak29 (tak98 (1- x) y z) (tak86 (1- y) z x) (tak83 (1- z) x y))))
(defun tak83 (x y z)
  (if (not (< y x)) z
      (tak56 (tak38 (1- x) y z) (tak82 (1- y) z x) (tak94 (1- z) x y))))
(defun tak84 (x y z)
  (if (not (< y x)) z
      (tak54 (tak33 (1- x) y z) (tak78 (1- y) z x) (tak28 (1- z) x y))))
(defun tak85 (x y z)
  (if (not (< y x)) z
      (tak50 (tak24 (1- x) y z) (tak0 (1- y) z x) (tak72 (1- z) x y))))
(defun tak86 (x y z)
  (if (not (< y x)) z
      (tak55 (tak62 (1- x) y z) (tak99 (1- y) z x) (tak12 (1- z) x y))))
(defun tak87 (x y z)
  (if (not (< y x)) z
      (tak68 (tak81 (1- x) y z) (tak10 (1- y) z x) (tak2 (1- z) x y))))
(defun tak88 (x y z)
  (if (not (< y x)) z
      (tak30 (tak93 (1- x) y z) (tak25 (1- y) z x) (tak56 (1- z) x y))))
(defun tak89 (x y z)
  (if (not (< y x)) z
      (tak54 (tak68 (1- x) y z) (tak57 (1- y) z x) (tak87 (1- z) x y))))
(defun tak90 (x y z)
  (if (not (< y x)) z
      (tak53 (tak47 (1- x) y z) (tak84 (1- y) z x) (tak45 (1- z) x y))))
(defun tak91 (x y z)
  (if (not (< y x)) z
      (tak42 (tak87 (1- x) y z) (tak1 (1- y) z x) (tak86 (1- z) x y))))
(defun tak92 (x y z)
  (if (not (< y x)) z
      (tak76 (tak98 (1- x) y z) (tak66 (1- y) z x) (tak28 (1- z) x y))))
(defun tak93 (x y z)
  (if (not (< y x)) z
      (tak72 (tak67 (1- x) y z) (tak31 (1- y) z x) (tak3 (1- z) x y))))
(defun tak94 (x y z)
  (if (not (< y x)) z
      (tak58 (tak52 (1- x) y z) (tak98 (1- y) z x) (tak82 (1- z) x y))))
(defun tak95 (x y z)
  (if (not (< y x)) z
      (tak99 (tak74 (1- x) y z) (tak19 (1- y) z x) (tak54 (1- z) x y))))
(defun tak96 (x y z)
  (if (not (< y x)) z
      (tak79 (tak91 (1- x) y z) (tak28 (1- y) z x) (tak39 (1- z) x y))))
(defun tak97 (x y z)
  (if (not (< y x)) z
      (tak76 (tak63 (1- x) y z) (tak86 (1- y) z x) (tak45 (1- z) x y))))
(defun tak98 (x y z)
  (if (not (< y x)) z
      (tak5 (tak92 (1- x) y z) (tak42 (1- y) z x) (tak73 (1- z) x y))))
(defun tak99 (x y z)
  (if (not (< y x)) z
      (tak40 (tak18 (1- x) y z) (tak86 (1- y) z x) (tak4 (1- z) x y))))
(dotimes (i 150) (tak0 18 12 6))
