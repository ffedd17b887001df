// Hash tables: STRUCTs of type HASH-TABLE whose slot 1 is the test and whose
// slots 2 onward are fixed buckets, lists of (key . value) entries with the
// newest first. The bucket of a key is hash_object(key, bucket count).
#pragma once

#include "heap/cell.h"

namespace korva {

bool is_hash_table(CellRef object);
// The store of (setf (gethash key table) value): replaces the value of the
// key's entry or pushes a new entry on the front of its bucket.
void hash_put(CellRef key, CellRef table, CellRef value);

CellRef lisp_make_hash_table();
CellRef lisp_gethash();
CellRef lisp_remhash();
CellRef lisp_clrhash();
CellRef lisp_maphash();
CellRef lisp_hash_table_count();

}  // namespace korva
