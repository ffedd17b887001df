#include "streams/image_install.h"

#include <cstdio>

#include "core/initial_system.h"
#include "core/registers.h"
#include "heap/cell_store.h"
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

// Opened again as it was (read and write, or read only; text or binary) and
// put back at its position when the file still reaches it, else at its end.
// A file that is gone, or no free slot, leaves the stream closed.
void reopen_stream(const ImageContents::StreamToOpen& saved) {
    if (saved.path.empty() || free_slot() < 0) return;
    uint8_t flags = stream_flags(saved.stream);
    const char* mode = (flags & Writable) ? "r+" : "r";
    int file_slot = (flags & BinaryStream) ? open_binary_in_slot(saved.path, mode) : open_in_slot(saved.path, mode);
    if (file_slot < 0) return;
    set_stream_slot(saved.stream, file_slot);
    std::FILE* file = slot_handle(file_slot);
    if (std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) > static_cast<long>(saved.position))
        std::fseek(file, static_cast<long>(saved.position), SEEK_SET);
}

}  // namespace

void install_image(ImageContents& image) {
    close_files_of_old_heap();
    long collection_time = heap.collection_time_ms;
    exchange_heap(image.heap);
    release_heap_parts(image.heap);  // the old heap, now
    heap.collection_time_ms = collection_time;
    vector_segment_size = DefaultVectorSegmentSize;
    forget_heap_references();
    UnboundMarker = image.unbound_marker;
    PackageList = image.package_list;
    for (const auto& stream : image.streams) reopen_stream(stream);
    reestablish_system();
}

}  // namespace korva
