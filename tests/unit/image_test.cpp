// Workspace images: the bytes written, the round trip through memory, every
// kind of damage a restore must refuse, file streams, and a save that cannot
// be written.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/initial_system.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/cell_store.h"
#include "heap/collector.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "host/file_open.h"
#include "reader/printer.h"
#include "streams/image_install.h"
#include "streams/image_reader.h"
#include "streams/image_writer.h"
#include "streams/open_files.h"
#include "streams/stream_cell.h"
#include "streams/stream_io.h"
#include "symbols/package.h"
#include "symbols/symbol_table.h"
#include "heap/memory_builtins.h"
#include "streams/workspace.h"
#include "symbols_test_support.h"
#include "support/heap_fingerprint.h"
#include "test_support.h"

namespace korva {
namespace {

// Where each cell's record and vector data lie in an image, found by a walk
// of its own.
struct ImageMap {
    // Each record is a type byte followed by an 8-byte payload.
    std::map<CellRef, size_t> record;  // offset of the type byte
    // Offset of the cell's vector data, for cells that have any.
    std::map<CellRef, size_t> data;
    std::vector<std::pair<CellRef, CellRef>> positions;  // (number before, number after)
    // Offset of the position record with cell number 0 that ends the records. Vector data starts
    // just after it.
    size_t end_marker = 0;

    // Records start after the header with cell FirstHeapCell. A zero byte where a type byte would
    // be starts a position record, whose 32-bit number is the next cell to have a record; number 0
    // ends the records. Any other byte starts a record for the current cell, and the number then
    // goes up by one.
    explicit ImageMap(const std::vector<uint8_t>& b) {
        size_t p = ImageHeaderBytes;
        CellRef current = FirstHeapCell;
        for (;;) {
            if (b[p] == 0) {
                CellRef index = get_u32le(&b[p + 1]);
                if (index == 0) break;
                positions.emplace_back(current, index);
                current = index;
                p += PositionRecordBytes;
                continue;
            }
            record[current++] = p;
            p += RecordBytes;
        }
        end_marker = p;
        p += PositionRecordBytes;
        // std::map yields cells in ascending order, and the data blocks are laid out in that
        // order. A string of count 3 takes 4 bytes (its NUL included), and a 5-slot symbol takes
        // 20.
        for (auto [cell, at] : record) {
            uint8_t type = b[at];
            uint16_t count = get_u16le(&b[at + 1]);
            size_t size = 0;
            if (type == String) size = count + 1u;
            if (is_vector_like_type(type)) size = 4u * count;
            // For a file stream the count field holds its slot number, read as signed.
            if (type == FileStream && stream_has_image_data(static_cast<int16_t>(count))) size = StreamDataBytes;
            if (size == 0) continue;
            data[cell] = p;
            p += size;
        }
    }
};

// Slot 0 of a user-package symbol holds its global value.
CellRef global(const char* name) { return slot(intern_symbol(name, UserPackage), 0); }
void set_global(const char* name, CellRef value) {
    // The value is protected first, so that it survives if interning allocates and a collection
    // runs.
    Protected v(value);
    CellRef symbol = intern_symbol(name, UserPackage);
    set_slot(symbol, 0, v);
}

class ImageTest : public testing::HeapTest {
protected:
    void SetUp() override {
        HeapTest::SetUp();
        // Every image test starts from a heap that holds the initial system, with its packages and
        // symbols.
        build_initial_system();
    }
    static std::vector<uint8_t> saved() {
        // The collection first, so the image holds only live cells and the freed ones show up as
        // gaps.
        collect_garbage();
        return image_of_heap();
    }
    static ImageRead read(std::vector<uint8_t> bytes) { return read_image(std::move(bytes)); }
};

TEST_F(ImageTest, HeaderAndRecordsFollowTheHeap) {
    std::vector<uint8_t> image = saved();
    ASSERT_GE(image.size(), ImageHeaderBytes);
    // The check value leads the header, followed by the unbound marker, the package list and slots
    // 1 to 4 of NIL.
    EXPECT_EQ(get_u32le(&image[0]), 3377u);
    EXPECT_EQ(get_u32le(&image[4]), UnboundMarker);
    EXPECT_EQ(get_u32le(&image[8]), PackageList);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(get_u32le(&image[8 + 4 * i]), slot(NIL, i));
    // The first record is the shared FIXNUM -128, with no position record.
    EXPECT_EQ(image[ImageHeaderBytes], Fixnum);
    // The payload of that first record holds the fixnum's value.
    EXPECT_EQ(static_cast<int32_t>(get_u32le(&image[ImageHeaderBytes + 1])), -128);

    ImageMap map(image);
    CellRef end = FirstHeapCell + static_cast<CellRef>(heap.total_cells);
    size_t live = 0;
    // Each live cell has exactly one record, with the same type byte and 8 payload bytes as in the
    // heap. Free cells have none.
    for (CellRef c = FirstHeapCell; c < end; ++c) {
        if (type_byte(c) == Free) {
            EXPECT_EQ(map.record.count(c), 0u) << c;
            continue;
        }
        ++live;
        ASSERT_EQ(map.record.count(c), 1u) << c;
        size_t at = map.record[c];
        EXPECT_EQ(image[at], type_byte(c));
        EXPECT_EQ(std::memcmp(&image[at + 1], payload_of(c), 8), 0) << c;
    }
    EXPECT_EQ(map.record.size(), live);
    // A position record exactly where free cells were passed over.
    ASSERT_FALSE(map.positions.empty());
    for (auto [before, after] : map.positions) {
        EXPECT_LT(before, after);
        // Every cell that a position record skips is free.
        for (CellRef c = before; c < after; ++c) EXPECT_EQ(type_byte(c), Free) << c;
    }
    // Vector data: a symbol's slots, a string with its NUL.
    CellRef t_name = slot(sym::t, 3);
    ASSERT_EQ(map.data.count(sym::t), 1u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(get_u32le(&image[map.data[sym::t] + 4 * i]), slot(sym::t, i));
    // The two bytes are the name "T" and its terminating NUL.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[map.data[t_name]]), 2), std::string("T\0", 2));
    // Nothing follows the last vector.
    size_t last = 0;
    for (auto [cell, at] : map.data) last = std::max(last, at);
    EXPECT_LT(last, image.size());
}

// A new heap hands out the cells of a segment from its end, so the first
// ordinary cells are free and the records after the shared tables start
// with a position record.
TEST_F(ImageTest, FreeCellsAfterTheSharedTablesStartWithAPositionRecord) {
    initialise_memory();
    collect_garbage();
    Protected kept(make_cons(make_integer(1000), NIL));
    // A precondition of the test: the lowest ordinary cell is still free.
    ASSERT_EQ(type_byte(FirstOrdinaryCell), Free);
    std::vector<uint8_t> image = image_of_heap();
    ImageMap map(image);
    CellRef first_live = FirstOrdinaryCell;
    while (type_byte(first_live) == Free) ++first_live;
    ASSERT_FALSE(map.positions.empty());
    // The first gap runs from the lowest ordinary cell up to the first live one.
    EXPECT_EQ(map.positions.front(), std::make_pair(FirstOrdinaryCell, first_live));
    // The last cell of the shared tables still has a record of its own.
    EXPECT_EQ(map.record.count(FirstOrdinaryCell - 1), 1u);
    EXPECT_EQ(map.record.count(kept), 1u);
}

TEST_F(ImageTest, EveryKindOfValueSurvivesTheRoundTrip) {
    Protected items;
    // The length-taking constructor keeps the embedded NUL and the 0xff byte, 14 bytes in all.
    Protected text(make_string_from_text(std::string("with\0nul and \xff", 14)));
    items = make_cons(text, items);
    items = make_cons(make_string_from_text(""), items);
    // The lowest 32-bit integer, written as a difference because 2147483648 does not fit an int.
    items = make_cons(make_integer(-2147483647 - 1), items);
    items = make_cons(make_flonum(-1.5e300), items);
    items = make_cons(make_ratio(-22, 7), items);
    items = make_cons(make_integer_complex(3, -4), items);
    items = make_cons(make_float_complex(0.5, 0.0), items);
    items = make_cons(make_character(255), items);
    Protected array(new_array(3));
    set_slot(array, 0, array);  // an array that contains itself
    set_global("ARRAY", array);
    items = make_cons(make_string_from_text("in the middle"), items);
    Protected uninterned(new_symbol("LONELY"));
    set_slot(uninterned, 0, make_integer(7));
    // The same symbol twice, so the restore must bring back one cell shared by two conses, not two
    // copies.
    items = make_cons(uninterned, items);
    items = make_cons(uninterned, items);
    set_global("ITEMS", items);
    // The printed form is taken before saving and compared after the restore and again after a
    // collection.
    std::string printed = print_to_string(global("ITEMS"), true);
    CellRef items_cell = global("ITEMS");

    ImageRead image = read(saved());
    ASSERT_EQ(image.status, ImageRead::Ready) << (image.message ? image.message : "");
    // ITEMS is cleared before the install, so its restored value can only come from the image.
    set_global("ITEMS", NIL);
    install_image(*image.image);

    CellRef restored = global("ITEMS");
    EXPECT_EQ(restored, items_cell);  // cells keep their numbers
    EXPECT_EQ(print_to_string(restored, true), printed);
    EXPECT_EQ(car(restored), car(cdr(restored)));  // the same uninterned symbol twice
    EXPECT_EQ(slot(global("ARRAY"), 0), global("ARRAY"));
    CellRef restored_text = car(restored);
    // The walk ends on the last car, which is the first item consed: the text with the NUL.
    for (CellRef p = restored; consp(p); p = cdr(p)) restored_text = car(p);
    EXPECT_EQ(std::string(string_text(restored_text), string_length(restored_text)), std::string("with\0nul and \xff", 14));
    // The handles are the restored heap's, and a collection keeps it whole.
    EXPECT_EQ(slot(sym::t, 0), sym::t);
    EXPECT_EQ(find_symbol("ITEMS", UserPackage).code, FoundInternal);
    collect_garbage();
    EXPECT_EQ(print_to_string(global("ITEMS"), true), printed);
}

// A named edit of a good image's bytes, with the refusal message the reader must give.
struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&, const ImageMap&)> change;
    const char* message;  // null: another build's image
};

// A cell of the given type with a record and vector data, and its record.
CellRef first_of_type(const std::vector<uint8_t>& image, const ImageMap& map, uint8_t type) {
    // The map yields ascending cells, so this is the lowest-numbered cell of the type above the
    // shared tables. The result is NIL if there is none.
    for (auto [cell, at] : map.record)
        if (cell >= FirstOrdinaryCell && image[at] == type) return cell;
    return NIL;
}

// Writes v at the offset as four little-endian bytes.
void set_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) { put_u32le(&b[at], v); }

TEST_F(ImageTest, DamagedImagesAreRefusedAndTheHeapStaysAsItWas) {
    // Some of every cell kind the checks look at.
    Protected keep;
    // The unary plus turns each lambda without captures into a plain function pointer, so the list
    // has a single element type. These values make sure a ratio, a complex and an unnamed stream
    // exist for first_of_type to find.
    for (CellRef (*make)() : {+[] { return make_ratio(1, 3); }, +[] { return make_integer_complex(1, 2); },
                              +[] { return new_unnamed_stream(); }})
        keep = make_cons(make(), keep);
    // Stored in a global, so that the cells are reachable and therefore saved.
    set_global("KEEP", keep);
    const char* corrupted = "image file corrupted";
    const Damage damages[] = {
        {"three bytes", [](auto& b, auto&) { b.resize(3); }, corrupted},
        {"header only", [](auto& b, auto&) { b.resize(ImageHeaderBytes); }, corrupted},
        {"another check value", [](auto& b, auto&) { set_u32(b, 0, 3378); }, nullptr},
        {"cut in the records", [](auto& b, auto& m) { b.resize(m.end_marker - 4); }, corrupted},
        {"no end marker", [](auto& b, auto& m) { b.resize(m.end_marker); }, corrupted},
        {"cut in the vector data", [](auto& b, auto&) { b.resize(b.size() - 1); }, corrupted},
        {"a byte after the vector data", [](auto& b, auto&) { b.push_back(0); }, "image file corrupted--too long"},
        {"an unknown type", [](auto& b, auto& m) { b[m.record.at(FirstSharedCharacter)] = 11; }, corrupted},
        {"a type with the mark bit",
         [](auto& b, auto& m) { b[m.record.rbegin()->second] |= MarkBit; }, corrupted},
        {"a shared integer of another value",
         [](auto& b, auto& m) { set_u32(b, m.record.at(FirstSharedFixnum) + 1, 5); }, corrupted},
        {"a position backwards",
         [](auto& b, auto& m) {
             // A 5-byte position record is inserted before the last record and names
             // FirstOrdinaryCell, which is below the cells already passed.
             size_t at = m.record.rbegin()->second;
             b.insert(b.begin() + static_cast<long>(at), {0, 0, 0, 0, 0});
             set_u32(b, at + 1, FirstOrdinaryCell);
         },
         corrupted},
        {"a position beyond the store",
         [](auto& b, auto& m) {
             // A position record naming the cell just past the store's capacity, followed by one
             // 9-byte fixnum record for that cell. The reader must refuse it for lack of memory.
             b.insert(b.begin() + static_cast<long>(m.end_marker), {0, 0, 0, 0, 0, Fixnum, 0, 0, 0, 0, 0, 0, 0, 0});
             set_u32(b, m.end_marker + 1, cell_store_capacity());
         },
         "insufficient memory - segment"},
        {"a cons naming a free cell",
         [](auto& b, auto& m) {
             // The first cell of the first gap is free.
             CellRef free_cell = m.positions.front().first;
             // Payload bytes 1 to 4 of a cons record are its car. Bytes 5 to 8, used in the next
             // case, are its cdr.
             set_u32(b, m.record.at(first_of_type(b, m, Cons)) + 1, free_cell);
         },
         corrupted},
        {"a cons naming a cell past the end",
         [](auto& b, auto& m) { set_u32(b, m.record.at(first_of_type(b, m, Cons)) + 5, m.record.rbegin()->first + 1); },
         corrupted},
        {"a slot naming cell 1", [](auto& b, auto& m) { set_u32(b, m.data.at(first_of_type(b, m, Symbol)), 1); },
         corrupted},
        {"a symbol whose name is a number",
         [](auto& b, auto& m) { set_u32(b, m.data.at(first_of_type(b, m, Symbol)) + 12, FirstSharedFixnum); },
         corrupted},
        {"a symbol of four slots",
         [](auto& b, auto& m) { b[m.record.at(first_of_type(b, m, Symbol)) + 1] = 4; }, corrupted},
        {"a string without its NUL",
         [](auto& b, auto& m) {
             // Data offset plus count is the byte just past the text, where its NUL lies.
             CellRef s = first_of_type(b, m, String);
             b[m.data.at(s) + get_u16le(&b[m.record.at(s) + 1])] = 'x';
         },
         corrupted},
        {"a ratio of denominator 1",
         [](auto& b, auto& m) { set_u32(b, m.record.at(first_of_type(b, m, Ratio)) + 5, 1); }, corrupted},
        {"a ratio not in lowest terms",
         [](auto& b, auto& m) {
             // 2/6 has a common factor of 2, so it is not in lowest terms.
             size_t at = m.record.at(first_of_type(b, m, Ratio));
             set_u32(b, at + 1, 2);
             set_u32(b, at + 5, 6);
         },
         corrupted},
        {"a complex of a fixnum and a float",
         [](auto& b, auto& m) {
             // The second slot, 4 bytes into the complex's data, is made to name a flonum while
             // the first still names a fixnum.
             set_u32(b, m.data.at(first_of_type(b, m, Complex)) + 4, first_of_type(b, m, Flonum));
         },
         corrupted},
        {"a character of code 300",
         [](auto& b, auto& m) {
             // A 9-byte character record is inserted before the end marker. Its payload bytes 0x2c
             // and 0x01 read, little-endian, as 0x012c, which is 300.
             b.insert(b.begin() + static_cast<long>(m.end_marker), {Character, 0x2c, 1, 0, 0, 0, 0, 0, 0});
         },
         corrupted},
        {"a built-in past the table",
         [](auto& b, auto& m) {
             // Payload bytes 4 and 5 get PrimitiveRowCount in little-endian order, one past the
             // last row of the table.
             size_t at = m.record.at(first_of_type(b, m, Subr));
             b[at + 5] = PrimitiveRowCount & 0xff;
             b[at + 6] = PrimitiveRowCount >> 8;
         },
         corrupted},
        {"a file stream on slot 13",
         [](auto& b, auto& m) {
             // A file stream record whose count byte, the slot number, is 13, inserted before the
             // end marker.
             b.insert(b.begin() + static_cast<long>(m.end_marker), {FileStream, 13, 0, 0, 12, 0, 0, 0, 0});
         },
         corrupted},
        {"a string stream with a head and no tail",
         [](auto& b, auto& m) {
             // The first payload word, the head, is set to a cons while the tail is left as it
             // was.
             set_u32(b, m.record.at(first_of_type(b, m, UnnamedStream)) + 1, first_of_type(b, m, Cons));
         },
         corrupted},
        {"a package table bucket holding a number",
         [](auto& b, auto& m) {
             // The package's first data slot names its table. The table's first bucket is pointed
             // at a cons, and that cons's car at a shared fixnum.
             CellRef package = first_of_type(b, m, Package);
             CellRef table = get_u32le(&b[m.data.at(package)]);
             CellRef cons = first_of_type(b, m, Cons);
             set_u32(b, m.data.at(table), cons);
             set_u32(b, m.record.at(cons) + 1, FirstSharedFixnum);
         },
         corrupted},
        {"a package list that comes round to itself",
         [](auto& b, auto& m) {
             // Header offset 8 holds the head of the package list. Its cdr is set to itself.
             CellRef head = get_u32le(&b[8]);
             set_u32(b, m.record.at(head) + 5, head);
         },
         corrupted},
        {"no package named KORVA",
         [](auto& b, auto& m) {
             // The comparison covers 6 bytes, so only strings exactly "KORVA" with their NUL are
             // renamed, and no package keeps that name.
             for (auto [cell, at] : m.data)
                 if (b[m.record.at(cell)] == String && std::memcmp(&b[at], "KORVA", 6) == 0) b[at] = 'X';
         },
         corrupted},
    };
    // The image is saved once, and each case edits its own copy. The fingerprint then checks that
    // a refused read left the live heap untouched.
    std::vector<uint8_t> good = saved();
    ImageMap map(good);
    uint64_t before = support::heap_fingerprint();
    for (const Damage& d : damages) {
        std::vector<uint8_t> bad = good;
        d.change(bad, map);
        ImageRead result = read(bad);
        if (d.message) {
            EXPECT_EQ(result.status, ImageRead::Damaged) << d.what;
            EXPECT_STREQ(result.message ? result.message : "", d.message) << d.what;
        } else {
            EXPECT_EQ(result.status, ImageRead::WrongFormat) << d.what;
        }
        EXPECT_FALSE(result.image) << d.what;
        EXPECT_EQ(support::heap_fingerprint(), before) << d.what;
    }
    // The unedited image still reads, so each refusal came from its edit.
    EXPECT_EQ(read(good).status, ImageRead::Ready);
}

TEST_F(ImageTest, ClosuresWithParameterListsLispCannotBuildAreRefused) {
    Protected closure(new_closure(NIL, sym::lambda, NIL, NIL));
    Protected params(make_cons(make_integer(5), NIL));
    // Slot 2 gets a parameter list that holds a number.
    set_slot(closure, 2, params);
    set_global("F", closure);
    EXPECT_EQ(read(saved()).status, ImageRead::Damaged);
    set_slot(global("F"), 2, NIL);
    Protected optional(make_cons(intern_symbol("A", UserPackage), NIL));  // (A) where (A init supplied-p) belongs
    set_slot(global("F"), 3, make_cons(optional, NIL));
    EXPECT_EQ(read(saved()).status, ImageRead::Damaged);
    set_slot(global("F"), 3, NIL);
    // With both slots cleared the same closure saves and reads, so each refusal came from its
    // slot.
    EXPECT_EQ(read(saved()).status, ImageRead::Ready);
}

std::string temporary_directory() {
    char pattern[] = "/tmp/korva-image-test-XXXXXX";
    // mkdtemp fills in the X's in place. The name is copied into the std::string before pattern
    // goes out of scope.
    return mkdtemp(pattern);
}

// Reads the whole file as bytes.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ImageTest, FileStreamsAreReopenedAtTheirPositionOrClosed) {
    std::string dir = temporary_directory();
    std::string written = dir + "/out.txt", read_only = dir + "/in.txt", gone = dir + "/gone.txt";
    std::string long_path = dir + "/" + std::string(70, 'n') + ".txt";
    std::ofstream(read_only) << "0123456789";
    std::ofstream(gone) << "x";
    std::ofstream(long_path) << "long";
    struct Opened {
        const char* name;
        std::string path;
        const char* mode;
        uint8_t flags;
    };
    const Opened opened[] = {
        {"OUT", written, "w+", Readable | Writable},
        {"IN", read_only, "r", Readable},
        {"BYTES", read_only, "r", Readable | BinaryStream},
        {"GONE", gone, "r", Readable},
        {"LONG", long_path, "r", Readable},
    };
    // Each file is opened in a slot, wrapped in a stream of the given flags, and kept in a global
    // so it is saved.
    for (const Opened& o : opened) {
        int s = (o.flags & BinaryStream) ? open_binary_in_slot(o.path, o.mode) : open_in_slot(o.path, o.mode);
        ASSERT_GE(s, FirstFileSlot) << o.name;
        set_global(o.name, new_file_stream(s, o.flags));
    }
    // Three characters written, so the saved position of OUT is 3.
    for (char c : std::string("abc")) put_char(global("OUT"), c);
    // Four characters read, so the next character of IN is '4'.
    for (int i = 0; i < 4; ++i) get_char(global("IN"));
    ImageRead image = read(saved());
    ASSERT_EQ(image.status, ImageRead::Ready);
    // GONE's file is removed between the save and the install, so its stream cannot be reopened
    // and ends up with slot -1.
    std::remove(gone.c_str());
    install_image(*image.image);

    CellRef out = global("OUT");
    ASSERT_GE(stream_slot(out), FirstFileSlot);
    EXPECT_EQ(std::ftell(slot_handle(stream_slot(out))), 3);
    for (char c : std::string("def")) put_char(out, c);
    close_slot(stream_slot(out));
    // The restored stream writes on from position 3, after the bytes written before the save.
    EXPECT_EQ(file_text(written), "abcdef");
    CellRef in = global("IN");
    ASSERT_GE(stream_slot(in), FirstFileSlot);
    EXPECT_EQ(get_char(in), '4');
    EXPECT_TRUE(open_files[stream_slot(in)].text);
    CellRef bytes = global("BYTES");
    ASSERT_GE(stream_slot(bytes), FirstFileSlot);
    EXPECT_FALSE(open_files[stream_slot(bytes)].text);
    // The binary stream was never read before the save, so it starts at '0'.
    EXPECT_EQ(get_char(bytes), '0');
    EXPECT_EQ(stream_slot(global("GONE")), -1);
    EXPECT_EQ(stream_slot(global("LONG")), -1);  // its path does not fit the image's field
    std::filesystem::remove_all(dir);
}

TEST_F(ImageTest, AFileShorterThanTheSavedPositionIsLeftAtItsEnd) {
    std::string dir = temporary_directory();
    std::string path = dir + "/shrinks.txt";
    std::ofstream(path) << "0123456789";
    int s = open_in_slot(path, "r");
    ASSERT_GE(s, FirstFileSlot);
    set_global("S", new_file_stream(s, Readable));
    // Eight characters read, so the saved position is 8.
    for (int i = 0; i < 8; ++i) get_char(global("S"));
    ImageRead image = read(saved());
    ASSERT_EQ(image.status, ImageRead::Ready);
    // Before the install the file is cut to 3 bytes, shorter than the saved position of 8.
    std::ofstream(path) << "012";
    install_image(*image.image);
    ASSERT_GE(stream_slot(global("S")), FirstFileSlot);
    EXPECT_EQ(std::ftell(slot_handle(stream_slot(global("S")))), 3);
    // At the end of the file the read gives -1.
    EXPECT_EQ(get_char(global("S")), -1);
    std::filesystem::remove_all(dir);
}

// In a child process whose files may not grow past 4 KiB: the save fails,
// the old image stays whole under its name and no temporary file is left.
TEST_F(ImageTest, ASaveThatCannotBeWrittenLeavesTheOldImage) {
    std::string dir = temporary_directory();
    std::string target = dir + "/keep.wks";
    std::ofstream(target) << "the old image";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The child exits with 0 only when the save reports failure, so status 0 is the outcome
        // the test wants.
        _exit(save_image(target) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save claimed success";
    EXPECT_EQ(file_text(target), "the old image");
    auto entries = std::filesystem::directory_iterator(dir);
    // Only the target is left in the directory, with no temporary file beside it.
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);
    // Without the limit the same save replaces it.
    EXPECT_TRUE(save_image(target));
    // The replaced file now starts with the image check value.
    EXPECT_EQ(get_u32le(reinterpret_cast<const uint8_t*>(file_text(target).data())), 3377u);
    std::filesystem::remove_all(dir);
}

TEST(ImageNames, WksIsAddedToANameWithoutAnExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"work", "work.wks"},   {"my.img", "my.img"},         {"a.b\\c", "a.b\\c.wks"},
        {"a.b/c", "a.b/c.wks"}, {"a.", "a."},                 {"a.l-p", "a.l-p.wks"},
        {"x.WKS", "x.WKS"},     {"/tmp/dir.d/f", "/tmp/dir.d/f.wks"},
    };
    // ".wks" is added to "work", "a.b\c", "a.b/c", "a.l-p" and "/tmp/dir.d/f". "my.img", "a." and
    // "x.WKS" are kept as they are.
    for (auto [name, file] : cases) EXPECT_EQ(image_file_name(name), file) << name;
}

// Names as long as the host allows are taken; with ".wks" added a name may
// pass the limit, which is the error too.
TEST_F(ImageTest, NamesBeyondTheHostsLimitAreTooLong) {
    using testing::Call;
    using testing::error_message_of;
    // A 4093-character name becomes 4097 characters with ".wks" added, and 4096 is long already,
    // so both must raise the error. 4091 plus ".wks" is 4095 characters, and that name gives NIL.
    for (auto builtin : {lisp_save, lisp_restore}) {
        for (size_t length : {size_t{4093}, size_t{4096}}) {
            std::string message = error_message_of([&] {
                Protected name(make_string_from_text(std::string(length, 'a')));
                Call(builtin).arg(name).run();
            });
            // Only the first 30 characters are compared: the message and the opening quote with
            // the name's first character.
            EXPECT_EQ(message.substr(0, 30), "error: file name too long - \"a") << length;
        }
        // Within the limit: no such file can be made or found, and no error.
        Protected name(make_string_from_text(std::string(4091, 'a')));
        EXPECT_EQ(Call(builtin).arg(name).run(), NIL);
    }
}

}  // namespace
}  // namespace korva
