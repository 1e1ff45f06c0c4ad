#include <gtk/gtk.h>

#include <string>

#include "core/host_operations.hpp"
#include "desktop_app.hpp"
#include "main_thread.hpp"

namespace korvane::platform {
namespace {

void giveClipboardText(GtkClipboard*, GtkSelectionData* data, guint, gpointer text) {
    const auto* bytes = static_cast<const std::string*>(text);
    gtk_selection_data_set_text(data, bytes->data(), static_cast<gint>(bytes->size()));
}

void forgetClipboardText(GtkClipboard*, gpointer text) { delete static_cast<std::string*>(text); }

// X11 has no clipboard lock for another program to hold: taking the selection either succeeds
// or is refused.
bool placeOnClipboard(const std::string& text) {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_text_targets(list, 0);
    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
    gtk_target_list_unref(list);
    auto* owned = new std::string(text);
    const bool placed = gtk_clipboard_set_with_data(clipboard, targets, static_cast<guint>(count),
                                                    giveClipboardText, forgetClipboardText, owned);
    gtk_target_table_free(targets, count);
    if (!placed) {
        delete owned;  // GTK calls neither function when it refuses
        return false;
    }
    // A clipboard manager may keep the text after the application has ended.
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
    return true;
}

using Choice = std::optional<std::string>;

struct PickerState {
    GtkFileChooserNative* dialog;
    std::function<void(Choice)> done;
};

void onPickerResponse(GtkNativeDialog*, gint response, gpointer data) {
    std::unique_ptr<PickerState> state(static_cast<PickerState*>(data));
    Choice choice;
    if (response == GTK_RESPONSE_ACCEPT) {
        // NULL for a place that has no local path (a network location, say).
        if (gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(state->dialog))) {
            choice = std::string(path);
            g_free(path);
        }
    }
    g_object_unref(state->dialog);
    state->done(std::move(choice));
}

void showPicker(const std::string& title, const Choice& start, std::function<void(Choice)> done) {
    // No parent: the main window stays usable while the chooser is open.
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), FALSE);
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(dialog), TRUE);
    if (start && g_file_test(start->c_str(), G_FILE_TEST_IS_DIR)) {
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), start->c_str());
    }
    auto* state = new PickerState{dialog, std::move(done)};
    g_signal_connect(dialog, "response", G_CALLBACK(onPickerResponse), state);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

Status launch(const char* uri) {
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(uri, nullptr, &error)) return success();
    Error failure(error ? error->message : "the system could not open it");
    g_clear_error(&error);
    return failure;
}

class GtkDesktopServices final : public DesktopServices {
public:
    Status writeClipboard(const std::string& text) override {
        const bool placed = callOnMainThread<bool>([text](auto done) { done(placeOnClipboard(text)); });
        if (!placed) return Error(kClipboardRefused);
        return success();
    }

    Choice chooseFolder(const std::string& title, const Choice& start) override {
        return callOnMainThread<Choice>(
            [title, start](auto done) { showPicker(title, start, std::move(done)); });
    }

    // GIO's launcher is safe from any thread; the request thread waits for it, never the main loop.
    Status openAddress(const std::string& address) override { return launch(address.c_str()); }

    Status openFile(const std::string& path) override {
        GError* error = nullptr;
        gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
        if (!uri) {
            Error failure(error ? error->message : "the path cannot be opened");
            g_clear_error(&error);
            return failure;
        }
        const Status opened = launch(uri);
        g_free(uri);
        return opened;
    }
};

}  // namespace

std::shared_ptr<DesktopServices> desktopServices() { return std::make_shared<GtkDesktopServices>(); }

}  // namespace korvane::platform
