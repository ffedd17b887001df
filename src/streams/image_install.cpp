#include "streams/image_install.h"

#include <cstdio>

#include "core/errors.h"
#include "core/initial_system.h"
#include "core/registers.h"
#include "heap/cell_store.h"
#include "heap/collector.h"
#include "heap/memory.h"
#include "heap/vector_space.h"
#include "host/file_open.h"
#include "streams/open_files.h"
#include "streams/stream_cell.h"

namespace korva {

namespace {

// The transcript is the session's, not the heap's: it stays open.
void close_files_of_old_heap() {
    for (int s = FirstFileSlot; s < OpenFileSlots; ++s)
        if (s != transcript_slot && slot_in_use(s)) close_without_stream(s);
}

void cover_cell_numbers(CellRef end) {
    while (FirstHeapCell + static_cast<CellRef>(heap.total_cells) < end)
        if (!allocate_cell_segment(static_cast<uint32_t>(heap.cells_per_segment), nullptr))
            fatal_error("insufficient memory - segment");
}

void copy_cells(const ImageContents& image) {
    size_t count = image.end - FirstOrdinaryCell;
    std::memcpy(cell_types + FirstOrdinaryCell, image.types.data() + FirstOrdinaryCell, count);
    std::memcpy(payload_of(FirstOrdinaryCell), image.payload(FirstOrdinaryCell), count * 8);
}

void allocate_block(CellRef owner, int words) {
    if (!allocate_vector_block_without_collecting(owner, words)) fatal_error("insufficient vector space");
}

void fill_slots(CellRef owner, const uint8_t* data) {
    CellRef* slots = slots_of(owner);
    for (int i = 0, n = slot_count(owner); i < n; ++i) slots[i] = get_u32le(data + 4 * i);
}

void rebuild_nil(const ImageContents& image) {
    cell_types[NIL] = Symbol;
    store_u16(NIL, payload::Count, 5);
    set_symbol_flags(NIL, SpecialFlag | ConstantFlag);
    allocate_block(NIL, 5);
    set_slot(NIL, 0, NIL);
    for (int i = 1; i <= 4; ++i) set_slot(NIL, i, image.nil_slots[i - 1]);
}

// Opened again as it was (read and write, or read only; text or binary) and
// put back at its position when the file still reaches it, else at its end.
// A file that is gone, or no free slot, leaves the stream closed.
void reopen_stream(CellRef stream, const uint8_t* data) {
    std::string path(reinterpret_cast<const char*>(data));
    uint32_t position = get_u32le(data + ImagePathBytes);
    set_stream_slot(stream, -1);
    if (path.empty() || free_slot() < 0) return;
    uint8_t flags = stream_flags(stream);
    const char* mode = (flags & Writable) ? "r+" : "r";
    int file_slot = (flags & BinaryStream) ? open_binary_in_slot(path, mode) : open_in_slot(path, mode);
    if (file_slot < 0) return;
    set_stream_slot(stream, file_slot);
    std::FILE* file = slot_handle(file_slot);
    if (std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) > static_cast<long>(position))
        std::fseek(file, static_cast<long>(position), SEEK_SET);
}

void rebuild_cell(const ImageContents& image, CellRef c) {
    uint8_t type = cell_types[c];
    const uint8_t* data = image.bytes.data() + image.data[c];
    if (type == String) {
        int length = string_length(c);
        allocate_block(c, static_cast<int>(string_block_words(length)) - 1);
        std::memcpy(string_text(c), data, static_cast<size_t>(length) + 1);
    } else if (is_vector_like_type(type)) {
        allocate_block(c, slot_count(c));
        fill_slots(c, data);
    } else if (type == Subr || type == FSubr) {
        int row = load_u16(c, payload::SubrIndex);
        store_u32(c, payload::SubrHandler, static_cast<uint32_t>(row));
        payload_of(c)[payload::SubrPassesValues] = (PrimitiveTable[row].kind & 32) ? 1 : 0;
    } else if (type == FileStream && stream_has_image_data(stream_slot(c))) {
        reopen_stream(c, data);
    }
}

}  // namespace

void install_image(const ImageContents& image) {
    close_files_of_old_heap();
    reset_memory();
    cover_cell_numbers(image.end);
    copy_cells(image);
    UnboundMarker = image.unbound_marker;
    PackageList = image.package_list;
    rebuild_nil(image);
    for (CellRef c = FirstOrdinaryCell; c < image.end; ++c)
        if (cell_types[c] != Free) rebuild_cell(image, c);
    collect_garbage();
    reestablish_system();
}

}  // namespace korva
