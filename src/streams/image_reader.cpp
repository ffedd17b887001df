#include "streams/image_reader.h"

#include <cstdlib>
#include <new>
#include <numeric>
#include <string_view>

#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "streams/image_structure.h"
#include "streams/open_files.h"

namespace korva {

namespace {

const char* const Corrupted = "image file corrupted";
const char* const TooLong = "image file corrupted--too long";
const char* const NoSegment = "insufficient memory - segment";

// Leaves the reader with the message of a damaged image.
struct Damage {
    const char* message;
};

[[noreturn]] void damaged(const char* message = Corrupted) { throw Damage{message}; }

bool known_type(uint8_t type) { return (type >= Subr && type <= Ratio) || (type >= Symbol && type <= Package); }

class Reader {
public:
    explicit Reader(ImageContents& image) : image_(image) {}

    void read() {
        read_header();
        size_t records = position_;
        image_.end = scan_records();
        image_.types.assign(image_.end, Free);
        image_.payloads.assign(static_cast<size_t>(image_.end) * 8, 0);
        image_.data.assign(image_.end, 0);
        fill_shared_cells();
        position_ = records;
        read_records();
        read_vector_data();
        if (position_ != image_.bytes.size()) damaged(TooLong);
    }

private:
    const uint8_t* take(size_t n) {
        if (image_.bytes.size() - position_ < n) damaged();
        const uint8_t* p = image_.bytes.data() + position_;
        position_ += n;
        return p;
    }
    uint32_t take_u32() { return get_u32le(take(4)); }

    void read_header() {
        position_ = 4;  // the check value, already compared
        image_.unbound_marker = take_u32();
        image_.package_list = take_u32();
        for (CellRef& s : image_.nil_slots) s = take_u32();
    }

    // The first pass finds the highest cell number, so the tables are made
    // once at their size.
    CellRef scan_records() {
        CellRef current = FirstHeapCell, end = FirstOrdinaryCell;
        for (;;) {
            uint8_t type = *take(1);
            if (type == Free) {
                CellRef index = take_u32();
                if (index == 0) return end;
                if (index < current) damaged();  // records come in increasing order
                current = index;
                continue;
            }
            if (!known_type(type)) damaged();
            take(8);
            if (current >= cell_store_capacity()) damaged(NoSegment);
            ++current;
            if (current > end) end = current;
        }
    }

    void fill_shared_cells() {
        for (int i = 0; i < SharedFixnumCount; ++i) {
            image_.types[FirstSharedFixnum + i] = Fixnum;
            put_u32le(&image_.payloads[(FirstSharedFixnum + i) * 8], static_cast<uint32_t>(SharedFixnumLow + i));
        }
        for (int i = 0; i < SharedCharacterCount; ++i) {
            image_.types[FirstSharedCharacter + i] = Character;
            image_.payloads[(FirstSharedCharacter + i) * 8] = static_cast<uint8_t>(i);
        }
    }

    void read_records() {
        CellRef current = FirstHeapCell;
        for (;;) {
            uint8_t type = *take(1);
            if (type == Free) {
                current = take_u32();
                if (current == 0) return;
                continue;
            }
            const uint8_t* payload = take(8);
            if (current < FirstOrdinaryCell) {
                check_shared_cell(current, type, payload);
            } else {
                image_.types[current] = type;
                std::memcpy(&image_.payloads[static_cast<size_t>(current) * 8], payload, 8);
            }
            ++current;
        }
    }

    // The shared small integers and characters are made by every run; an
    // image may only describe them as they are.
    void check_shared_cell(CellRef n, uint8_t type, const uint8_t* payload) {
        const uint8_t* shared = image_.payload(n);
        size_t value_bytes = type == Fixnum ? 4 : 2;
        if (type != image_.types[n] || std::memcmp(payload, shared, value_bytes) != 0) damaged();
    }

    void read_vector_data() {
        for (CellRef n = FirstOrdinaryCell; n < image_.end; ++n) {
            uint8_t type = image_.types[n];
            if (type == String) {
                read_string(n);
            } else if (is_vector_like_type(type)) {
                image_.data[n] = position_;
                int count = image_.count(n);
                if (!sound_slot_count(type, count)) damaged();
                take(4 * static_cast<size_t>(count));
            } else if (type == FileStream) {
                read_stream(n);
            }
        }
    }

    void read_string(CellRef n) {
        int length = image_.count(n);
        if (string_block_words(length) > static_cast<uint32_t>(MaxSegmentWords)) damaged();
        image_.data[n] = position_;
        const uint8_t* text = take(static_cast<size_t>(length) + 1);
        if (text[length] != 0) damaged();
    }

    void read_stream(CellRef n) {
        int file_slot = image_.file_slot(n);
        if (file_slot < -1 || file_slot >= OpenFileSlots) damaged();
        if (!stream_has_image_data(file_slot)) return;
        image_.data[n] = position_;
        const uint8_t* path = take(StreamDataBytes);
        if (std::memchr(path, 0, ImagePathBytes) == nullptr) damaged();
    }

    // Blocks must fit a vector segment; the types of fixed layout have their
    // own counts.
    static bool sound_slot_count(uint8_t type, int count) {
        if (count + 1 > MaxSegmentWords) return false;
        switch (type) {
            case Symbol: return count == 5;
            case Closure: return count == ClosureSlots;
            case Complex: return count == 2;
            case Package: return count == PackageSlots;
            case Object:
            case Struct: return count >= 1;
            default: return true;
        }
    }

    ImageContents& image_;
    size_t position_ = 0;
};

// Every cell on its own: references to described cells, and the values the
// system's code takes for granted.
class CellChecker {
public:
    explicit CellChecker(const ImageContents& image) : image_(image) {}

    void check_all() {
        if (!exists(image_.unbound_marker) || type_at(image_.unbound_marker) != Symbol) damaged();
        if (image_.unbound_marker == NIL || !exists(image_.package_list)) damaged();
        for (CellRef s : image_.nil_slots)
            if (!exists(s)) damaged();
        check_symbol_slots(image_.nil_slots[2], image_.nil_slots[3]);
        for (CellRef n = FirstOrdinaryCell; n < image_.end; ++n)
            if (image_.types[n] != Free) check_cell(n);
    }

private:
    bool exists(CellRef r) const { return r == NIL || image_.has_record(r); }
    uint8_t type_at(CellRef r) const { return r == NIL ? uint8_t{Symbol} : image_.types[r]; }

    void check_cell(CellRef n) {
        uint8_t type = image_.types[n];
        switch (type) {
            case Cons: return check_pair(n);
            case UnnamedStream: return check_queue(n);
            case Ratio: return check_ratio(n);
            case Character:
                if (image_.count(n) > 255) damaged();
                return;
            case Subr:
            case FSubr:
                if (get_u16le(image_.payload(n) + payload::SubrIndex) >= PrimitiveRowCount) damaged();
                return;
            default: break;
        }
        if (!is_vector_like_type(type)) return;
        for (int i = 0; i < image_.count(n); ++i)
            if (!exists(image_.slot(n, i))) damaged();
        switch (type) {
            case Symbol: return check_symbol_slots(image_.slot(n, 3), image_.slot(n, 4));
            case Package:
                for (int table = 0; table < 2; ++table) {
                    CellRef buckets = image_.slot(n, table);
                    if (type_at(buckets) != Array || image_.count(buckets) != PackageBuckets) damaged();
                }
                return;
            case Complex: return check_complex(n);
            case Object:
                if (type_at(image_.slot(n, 0)) != Object) damaged();
                return;
            case Struct:
                if (type_at(image_.slot(n, 0)) != Symbol) damaged();
                return;
            default: return;
        }
    }

    void check_pair(CellRef n) {
        if (!exists(image_.car(n)) || !exists(image_.cdr(n))) damaged();
    }

    // A string stream's queue: both ends empty, or both conses.
    void check_queue(CellRef n) {
        check_pair(n);
        CellRef head = image_.car(n), tail = image_.cdr(n);
        if ((head == NIL) != (tail == NIL)) damaged();
        if (head != NIL && (type_at(head) != Cons || type_at(tail) != Cons)) damaged();
    }

    void check_ratio(CellRef n) {
        int64_t numerator = static_cast<int32_t>(image_.car(n));
        int64_t denominator = static_cast<int32_t>(image_.cdr(n));
        if (numerator == 0 || denominator <= 1 || std::gcd(numerator, denominator) != 1) damaged();
    }

    void check_complex(CellRef n) {
        CellRef re = image_.slot(n, 0), im = image_.slot(n, 1);
        uint8_t type = type_at(re);
        if ((type != Fixnum && type != Flonum) || type_at(im) != type) damaged();
        if (type == Fixnum && image_.car(im) == 0) damaged();
    }

    void check_symbol_slots(CellRef name, CellRef package) {
        if (type_at(name) != String) damaged();
        if (package != NIL && type_at(package) != Package) damaged();
    }

    const ImageContents& image_;
};

}  // namespace

ImageRead read_image(std::vector<uint8_t> bytes) {
    ImageRead result;
    if (bytes.size() < 4) {
        result.message = Corrupted;
        return result;
    }
    if (get_u32le(bytes.data()) != ImageCheckValue) {
        result.status = ImageRead::WrongFormat;
        return result;
    }
    try {
        auto image = std::make_shared<ImageContents>();
        image->bytes = std::move(bytes);
        Reader(*image).read();
        CellChecker(*image).check_all();
        if (const char* fault = check_image_structure(*image)) damaged(fault);
        result.status = ImageRead::Ready;
        result.image = std::move(image);
    } catch (const Damage& damage) {
        result.message = damage.message;
    } catch (const std::bad_alloc&) {
        result.message = NoSegment;
    }
    return result;
}

}  // namespace korva
