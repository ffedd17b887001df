// PPRINT: a list whose flat print does not fit in 40 columns is written one
// element per line, each line indented to the column of its first element
// (after the operator when that is an atom). Everything that fits is left to
// the ordinary printer.
#include <string>
#include <string_view>

#include "core/arg_fetch.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/constructors.h"
#include "reader/printer.h"

namespace korva {

namespace {

constexpr int Width = 40;

// The columns are counted here, not taken from the stream: PPRINT lays out
// from column 0 wherever the stream stands.
class PrettyPrinter {
public:
    explicit PrettyPrinter(CellRef stream) : stream_(stream) {}

    void layout(CellRef x) {
        check_native_stack();
        if (consp(x)) {
            layout_list(x);
        } else {
            layout_atom(x);
        }
    }

    void new_line() {
        write_text(stream_, "\n" + std::string(indentation_, ' '));
        position_ = indentation_;
    }

private:
    void write(std::string_view text) {
        write_text(stream_, text);
        position_ += static_cast<int>(text.size());
    }

    void layout_atom(CellRef atom) {
        Protected x(atom);
        print_item(stream_, x, true);
        position_ += flat_size(x, true);
    }

    void layout_list(CellRef list_arg) {
        Protected list(list_arg);
        int size = flat_size(list, true, Width);
        if (size < Width) {
            print_item(stream_, list, true);
            position_ += size;
            return;
        }
        int budget = print_limits.length_limit;
        int level = print_limits.remaining_level--;
        if (level <= 0) {
            print_limits.remaining_level = level;
            write("#");
            return;
        }
        int outer_indentation = indentation_;
        write("(");
        Protected rest(list.value);
        if (!consp(car(rest))) {
            layout_atom(car(rest));
            write(" ");
            rest = cdr(rest);
        }
        indentation_ = position_;
        while (consp(rest)) {
            if (budget <= 0) {
                write("... )");
                indentation_ = outer_indentation;
                print_limits.remaining_level = level;
                return;
            }
            layout(car(rest));
            --budget;
            rest = cdr(rest);
            if (consp(rest)) new_line();
        }
        if (rest.value != NIL) {
            write(" . ");
            layout_atom(rest);
        }
        write(")");
        indentation_ = outer_indentation;
        ++print_limits.remaining_level;
    }

    Protected stream_;
    int position_ = 0;
    int indentation_ = 0;
};

}  // namespace

CellRef lisp_pprint() {
    Protected object(next_arg());
    PrettyPrinter printer(output_stream_arg());
    reset_print_limits();
    printer.layout(object);
    printer.new_line();
    MultipleValues.count = 0;
    return NIL;
}

}  // namespace korva
