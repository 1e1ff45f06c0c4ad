// Prints the text on the CLIPBOARD selection of $DISPLAY, for the end-to-end tests; exits 1 when
// the selection holds no text.
#include <gtk/gtk.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) return 2;
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    if (!text) return 1;
    std::fputs(text, stdout);
    g_free(text);
    return 0;
}
