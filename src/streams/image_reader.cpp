#include "streams/image_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <numeric>

#include "heap/constructors.h"
#include "streams/image_structure.h"
#include "streams/open_files.h"
#include "streams/stream_cell.h"

namespace korva {

namespace {

const char* const Corrupted = "image file corrupted";
const char* const TooLong = "image file corrupted--too long";
const char* const NoSegment = "insufficient memory - segment";
const char* const NoVectorSpace = "insufficient vector space";

// From this size on (half a million cells or so) the cell store takes large
// pages; a small image keeps the small pages of a small heap.
constexpr size_t LargeImageBytes = size_t{4} << 20;

// Leaves the reader with the message of a damaged image.
struct Damage {
    const char* message;
};

[[noreturn]] void damaged(const char* message = Corrupted) { throw Damage{message}; }

// The bytes of an image, from memory or from a file read a buffer at a time.
class ImageInput {
public:
    ImageInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit ImageInput(int fd) : fd_(fd), buffer_(new uint8_t[BufferBytes]) {
        data_ = buffer_.get();
        struct stat info;
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) expected_size_ = static_cast<size_t>(info.st_size);
    }

    // The next n bytes (at most the buffer's size); a short input is damage.
    const uint8_t* take(size_t n) {
        if (size_ - position_ < n && !refill(n)) damaged();
        const uint8_t* p = data_ + position_;
        position_ += n;
        return p;
    }
    uint32_t take_u32() { return get_u32le(take(4)); }
    bool at_end() { return size_ == position_ && !refill(1); }
    // The whole input's size when known beforehand, else 0.
    size_t expected_size() const { return fd_ < 0 ? size_ : expected_size_; }

private:
    // Room for the largest item a record can announce: 65535 slots of 4 bytes.
    static constexpr size_t BufferBytes = size_t{1} << 18;

    bool refill(size_t n) {
        if (fd_ < 0) return false;
        size_t rest = size_ - position_;
        std::memmove(buffer_.get(), buffer_.get() + position_, rest);
        position_ = 0;
        size_ = rest;
        while (size_ < n) {
            ssize_t got = read(fd_, buffer_.get() + size_, BufferBytes - size_);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            size_ += static_cast<size_t>(got);
        }
        return true;
    }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t position_ = 0;
    int fd_ = -1;
    size_t expected_size_ = 0;
    std::unique_ptr<uint8_t[]> buffer_;
};

// A set of cell numbers, a bit each: small enough to stay in the cache, and
// visited in number order.
class CellSet {
public:
    void add(CellRef c) {
        size_t word = c >> 6;
        if (word >= bits_.size()) bits_.resize(word + 1 + bits_.size() / 2, 0);
        bits_[word] |= uint64_t{1} << (c & 63);
    }
    template <typename Visit>
    void for_each(Visit visit) const {
        for (size_t word = 0; word < bits_.size(); ++word)
            for (uint64_t bits = bits_[word]; bits != 0; bits &= bits - 1)
                visit(static_cast<CellRef>(word * 64 + static_cast<size_t>(__builtin_ctzll(bits))));
    }

private:
    std::vector<uint64_t> bits_;
};

bool known_type(uint8_t type) { return (type >= Subr && type <= Ratio) || (type >= Symbol && type <= Package); }

CellRef heap_end() { return FirstHeapCell + static_cast<CellRef>(heap.total_cells); }

// Builds the image's heap, which is the running heap meanwhile, checking
// every cell: its own payload as its record comes, its references (to cells
// that have records, of the types the system takes for granted) when its
// vector data comes, after all records.
class HeapBuilder {
public:
    HeapBuilder(ImageInput& input, ImageContents& image) : in_(input), image_(image) {}

    void build() {
        image_.unbound_marker = in_.take_u32();
        image_.package_list = in_.take_u32();
        for (CellRef& s : nil_slots_) s = in_.take_u32();
        read_records();
        end_ = heap_end();
        CellRef marker = image_.unbound_marker;
        if (marker == NIL || !exists(marker) || type_byte(marker) != Symbol) damaged();
        if (!exists(image_.package_list)) damaged();
        for (CellRef s : nil_slots_)
            if (!exists(s)) damaged();
        read_vector_data();
        if (!in_.at_end()) damaged(TooLong);
        build_nil();
        if (const char* fault = check_image_structure(image_.package_list, packages_, closures_)) damaged(fault);
    }

private:
    bool exists(CellRef r) const { return r == NIL || (r < end_ && type_byte(r) != Free); }

    // Cells without a record are linked into the free list as the records
    // pass them, last cell first; the cells to visit again (pairs to check,
    // cells with vector data) are noted, in number order.
    void read_records() {
        CellRef current = FirstHeapCell, covered = heap_end(), unlinked = FirstOrdinaryCell;
        for (;;) {
            uint8_t type = *in_.take(1);
            if (type == Free) {
                CellRef index = in_.take_u32();
                if (index == 0) break;
                if (index < current) damaged();  // records come in increasing order
                current = index;
                continue;
            }
            if (!known_type(type)) damaged();
            const uint8_t* payload = in_.take(8);
            if (current < FirstOrdinaryCell) {
                check_shared_cell(current, type, payload);
            } else {
                if (current >= covered) covered = cover(current);
                link_free_cells(unlinked, current);
                unlinked = current + 1;
                cell_types[current] = type;
                std::memcpy(payload_of(current), payload, 8);
                check_record(current);
                note_for_second_pass(current, type);
            }
            ++current;
        }
        link_free_cells(unlinked, heap_end());
    }

    static void link_free_cells(CellRef from, CellRef to) {
        for (CellRef c = from; c < to; ++c) {
            store_u32(c, payload::Car, NIL);
            store_u32(c, payload::Cdr, heap.free_list);
            heap.free_list = c;
        }
        if (to > from) heap.free_cells += to - from;
    }

    void note_for_second_pass(CellRef c, uint8_t type) {
        if (type == Cons || type == UnnamedStream)
            pairs_.add(c);
        else if (type == String || type == FileStream || is_vector_like_type(type))
            with_data_.add(c);
    }

    // Segments of the usual size up to the cell, the last one cut to the
    // store's capacity; the new end.
    static CellRef cover(CellRef n) {
        uint32_t capacity = cell_store_capacity();
        if (n >= capacity) damaged(NoSegment);
        while (heap_end() <= n) {
            uint32_t size = std::min(static_cast<uint32_t>(heap.cells_per_segment), capacity - heap_end());
            if (!allocate_cell_segment(size, nullptr)) damaged(NoSegment);
        }
        return heap_end();
    }

    // The shared small integers and characters are made by every run; an
    // image may only describe them as they are.
    static void check_shared_cell(CellRef n, uint8_t type, const uint8_t* payload) {
        size_t value_bytes = type == Fixnum ? 4 : 2;
        if (type != type_byte(n) || std::memcmp(payload, payload_of(n), value_bytes) != 0) damaged();
    }

    // What a cell's own payload must be; a built-in gets its handler here.
    static void check_record(CellRef c) {
        switch (type_byte(c)) {
            case Character:
                if (character_code(c) > 255) damaged();
                return;
            case Ratio: {
                int64_t numerator = ratio_numerator(c), denominator = ratio_denominator(c);
                if (numerator == 0 || denominator <= 1 || std::gcd(numerator, denominator) != 1) damaged();
                return;
            }
            case Subr:
            case FSubr: {
                int row = load_u16(c, payload::SubrIndex);
                if (row >= PrimitiveRowCount) damaged();
                store_u32(c, payload::SubrHandler, static_cast<uint32_t>(row));
                payload_of(c)[payload::SubrPassesValues] = (PrimitiveTable[row].kind & 32) ? 1 : 0;
                return;
            }
            default: return;
        }
    }

    // After all records: the pairs' references checked, and the vector data
    // read in number order with the references in it.
    void read_vector_data() {
        pairs_.for_each([&](CellRef c) {
            check_pair(c);
            if (type_byte(c) == UnnamedStream) check_queue(c);
        });
        with_data_.for_each([&](CellRef c) {
            uint8_t type = cell_types[c];
            if (type == String)
                read_string(c);
            else if (type == FileStream)
                read_stream(c);
            else
                read_slots(c);
        });
    }

    void check_pair(CellRef c) const {
        if (!exists(car(c)) || !exists(cdr(c))) damaged();
    }

    // A string stream's queue: both ends empty, or both conses.
    static void check_queue(CellRef c) {
        CellRef head = car(c), tail = cdr(c);
        if ((head == NIL) != (tail == NIL)) damaged();
        if (head != NIL && (!consp(head) || !consp(tail))) damaged();
    }

    static void allocate_block(CellRef owner, uint32_t words) {
        if (words > static_cast<uint32_t>(MaxSegmentWords) - 1) damaged();
        if (!allocate_vector_block_without_collecting(owner, static_cast<int>(words))) damaged(NoVectorSpace);
    }

    void read_string(CellRef c) {
        size_t length = static_cast<size_t>(string_length(c));
        const uint8_t* text = in_.take(length + 1);
        if (text[length] != 0) damaged();
        allocate_block(c, string_block_words(static_cast<uint32_t>(length)) - 1);
        std::memcpy(string_text(c), text, length + 1);
    }

    void read_slots(CellRef c) {
        uint8_t type = type_byte(c);
        int count = slot_count(c);
        if (!sound_slot_count(type, count)) damaged();
        const uint8_t* data = in_.take(4 * static_cast<size_t>(count));
        allocate_block(c, static_cast<uint32_t>(count));
        CellRef* slots = slots_of(c);
        for (int i = 0; i < count; ++i) {
            slots[i] = get_u32le(data + 4 * i);
            if (!exists(slots[i])) damaged();
        }
        switch (type) {
            case Symbol: return check_symbol(slot(c, 3), slot(c, 4));
            case Package: return check_package(c);
            case Closure: closures_.push_back(c); return;
            case Complex: return check_complex(c);
            case Object:
                if (type_byte(slot(c, 0)) != Object) damaged();
                return;
            case Struct:
                if (type_byte(slot(c, 0)) != Symbol) damaged();
                return;
            default: return;
        }
    }

    // The types of fixed layout have their own counts.
    static bool sound_slot_count(uint8_t type, int count) {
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

    static void check_symbol(CellRef name, CellRef package) {
        if (type_byte(name) != String || (package != NIL && type_byte(package) != Package)) damaged();
    }

    void check_package(CellRef c) {
        for (int table = 0; table < 2; ++table) {
            CellRef buckets = slot(c, table);
            if (type_byte(buckets) != Array || slot_count(buckets) != PackageBuckets) damaged();
        }
        packages_.push_back(c);
    }

    static void check_complex(CellRef c) {
        CellRef re = slot(c, 0), im = slot(c, 1);
        uint8_t type = type_byte(re);
        if ((type != Fixnum && type != Flonum) || type_byte(im) != type) damaged();
        if (type == Fixnum && fixnum_value(im) == 0) damaged();
    }

    // The stream stays closed in the heap until the image is installed and
    // its file opened again.
    void read_stream(CellRef c) {
        int file_slot = stream_slot(c);
        if (file_slot < -1 || file_slot >= OpenFileSlots) damaged();
        if (!stream_has_image_data(file_slot)) return;
        const uint8_t* data = in_.take(StreamDataBytes);
        if (std::memchr(data, 0, ImagePathBytes) == nullptr) damaged();
        image_.streams.push_back({c, reinterpret_cast<const char*>(data), get_u32le(data + ImagePathBytes)});
        set_stream_slot(c, -1);
    }

    void build_nil() {
        check_symbol(nil_slots_[2], nil_slots_[3]);
        cell_types[NIL] = Symbol;
        store_u16(NIL, payload::Count, 5);
        set_symbol_flags(NIL, SpecialFlag | ConstantFlag);
        allocate_block(NIL, 5);
        set_slot(NIL, 0, NIL);
        for (int i = 1; i <= 4; ++i) set_slot(NIL, i, nil_slots_[i - 1]);
    }

    ImageInput& in_;
    ImageContents& image_;
    CellRef nil_slots_[4] = {};
    CellRef end_ = FirstOrdinaryCell;
    CellSet pairs_, with_data_;
    std::vector<CellRef> packages_, closures_;
};

ImageRead read_from(ImageInput& in) {
    ImageRead result;
    try {
        uint32_t check_value = in.take_u32();
        if (check_value != ImageCheckValue) {
            result.status = ImageRead::WrongFormat;
            return result;
        }
        auto image = std::make_shared<ImageContents>();
        if (!new_heap_parts(image->heap, in.expected_size() >= LargeImageBytes)) damaged(NoSegment);
        {
            HeapExchange building(image->heap);
            HeapBuilder(in, *image).build();
        }
        result.status = ImageRead::Ready;
        result.image = std::move(image);
    } catch (const Damage& damage) {
        result.message = damage.message;
    } catch (const std::bad_alloc&) {
        result.message = NoSegment;
    }
    return result;
}

}  // namespace

ImageRead read_image(const std::vector<uint8_t>& bytes) {
    ImageInput in(bytes.data(), bytes.size());
    return read_from(in);
}

ImageRead read_image_file(int fd) {
    ImageInput in(fd);
    return read_from(in);
}

}  // namespace korva
