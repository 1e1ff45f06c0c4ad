// Prints what the CLIPBOARD selection of $DISPLAY holds, for the end-to-end tests: its text, or
// with --png the bytes it offers as image/png. Exits 1 when it holds no such thing.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) return 2;
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (argc > 1 && std::strcmp(argv[1], "--png") == 0) {
        GtkSelectionData* data = gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern_static_string("image/png"));
        if (!data) return 1;
        gint length = 0;
        const guchar* bytes = gtk_selection_data_get_data_with_length(data, &length);
        const bool any = bytes && length > 0;
        if (any) std::fwrite(bytes, 1, static_cast<size_t>(length), stdout);
        gtk_selection_data_free(data);
        return any ? 0 : 1;
    }
    gchar* text = gtk_clipboard_wait_for_text(clipboard);
    if (!text) return 1;
    std::fputs(text, stdout);
    g_free(text);
    return 0;
}
