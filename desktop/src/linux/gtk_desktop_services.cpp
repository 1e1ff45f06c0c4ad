/*
 * Carries out clipboard, file chooser and launch requests made on other threads. Clipboard and
 * chooser work is passed to the main thread through callOnMainThread, which blocks the caller
 * until the done function is called. Clipboard work calls it at once; a chooser keeps it in a
 * heap-allocated state that its response handler takes over, so the main loop goes on running
 * while the user decides. Opening an address or a file runs on the calling thread instead.
 */
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "core/host_operations.hpp"
#include "desktop_app.hpp"
#include "main_thread.hpp"

namespace korvane::platform {
namespace {

// GTK calls this when a program asks for the text, possibly long after it was copied and more than
// once, so the string is only read here.
void giveClipboardText(GtkClipboard*, GtkSelectionData* data, guint, gpointer text) {
    const auto* bytes = static_cast<const std::string*>(text);
    gtk_selection_data_set_text(data, bytes->data(), static_cast<gint>(bytes->size()));
}

// Runs when other content replaces the text or the clipboard is cleared; nothing reads the string
// after that.
void forgetClipboardText(GtkClipboard*, gpointer text) { delete static_cast<std::string*>(text); }

// X11 has no clipboard lock for another program to hold: taking the selection either succeeds
// or is refused.
bool placeOnClipboard(const std::string& text) {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    // Collects the text formats GTK supports, so that programs asking for different text types are
    // all served by giveClipboardText.
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_text_targets(list, 0);
    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
    gtk_target_list_unref(list);
    // A heap copy, because it must outlive this call; once it is placed, forgetClipboardText is
    // what frees it.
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

// GTK keeps its own reference to the image and offers it in every format it can write.
Status placeImageOnClipboard(const std::string& png) {
    GError* error = nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", &error);
    // Each step runs only if the one before succeeded. Closing is part of reading, since a
    // truncated image may show its error only there.
    const bool read = loader && gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), &error) &&
                      gdk_pixbuf_loader_close(loader, &error);
    // Borrowed from the loader, so the loader is released only after the clipboard has been given
    // the image.
    GdkPixbuf* image = read ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    Status placed = success();
    if (image) {
        GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
        gtk_clipboard_set_image(clipboard, image);
        gtk_clipboard_set_can_store(clipboard, nullptr, 0);
    } else {
        placed = Error("The image cannot be read", {error ? error->message : "it is no PNG"});
    }
    g_clear_error(&error);
    if (loader) {
        // Closing twice is harmless; a loader dropped unclosed complains on standard error.
        if (!read) gdk_pixbuf_loader_close(loader, nullptr);
        g_object_unref(loader);
    }
    return placed;
}

using Choice = std::optional<std::string>;

// Lives from showPicker until the dialog's response, where onPickerResponse takes ownership and
// deletes it.
struct PickerState {
    GtkFileChooserNative* dialog;
    std::function<void(Choice)> done;
};

// A response other than acceptance, or an accepted place without a local path, answers nullopt.
// done is called in these cases too, since the request thread stays blocked until it is.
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
    // A start folder that no longer exists is ignored, and GTK picks where to begin.
    if (start && g_file_test(start->c_str(), G_FILE_TEST_IS_DIR)) {
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), start->c_str());
    }
    auto* state = new PickerState{dialog, std::move(done)};
    g_signal_connect(dialog, "response", G_CALLBACK(onPickerResponse), state);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// The folder of the last file saved in this run: the next save starts there.
std::string lastSaveFolder;

// The filters stay in the order of the request's types, so that a filter's index is also its
// type's index.
struct SaveState {
    GtkFileChooserNative* dialog;
    std::vector<GtkFileFilter*> filters;
    std::function<void(std::optional<SaveChoice>)> done;
};

void onSaveResponse(GtkNativeDialog*, gint response, gpointer data) {
    std::unique_ptr<SaveState> state(static_cast<SaveState*>(data));
    std::optional<SaveChoice> choice;
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(state->dialog);
    if (response == GTK_RESPONSE_ACCEPT) {
        if (gchar* path = gtk_file_chooser_get_filename(chooser)) {
            choice = SaveChoice{path, std::nullopt};
            g_free(path);
            GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
            // Finds the selected filter by its pointer: with two types offered, choosing the
            // second gives type 1. When none matches, the type stays nullopt.
            for (size_t i = 0; i < state->filters.size(); ++i) {
                if (state->filters[i] == filter) choice->type = i;
            }
            // Only an accepted save moves the next starting folder: /data/out/plan.png makes it
            // /data/out.
            gchar* folder = g_path_get_dirname(choice->path.c_str());
            lastSaveFolder = folder;
            g_free(folder);
        }
    }
    for (GtkFileFilter* filter : state->filters) g_object_unref(filter);
    g_object_unref(state->dialog);
    state->done(std::move(choice));
}

void showSaveChooser(const SaveChooser& request, std::function<void(std::optional<SaveChoice>)> done) {
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(request.title.c_str(), nullptr,
                                                               GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), FALSE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    // The first of the two that still exists wins. Before the first save of the run the last
    // folder is empty, so the request's own is tried.
    for (const std::string& folder : {lastSaveFolder, request.startFolder.value_or("")}) {
        if (!folder.empty() && g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) {
            gtk_file_chooser_set_current_folder(chooser, folder.c_str());
            break;
        }
    }
    // After the folder: setting a folder may clear the name.
    gtk_file_chooser_set_current_name(chooser, request.suggestedName.c_str());
    auto* state = new SaveState{dialog, {}, std::move(done)};
    for (const auto& type : request.types) {
        GtkFileFilter* filter = gtk_file_filter_new();
        g_object_ref_sink(filter);  // kept until the answer, to tell which one was selected
        const std::string pattern = "*." + type.extension;
        gtk_file_filter_set_name(filter, (type.label + " (" + pattern + ")").c_str());
        gtk_file_filter_add_pattern(filter, pattern.c_str());
        // Filter patterns are case-sensitive, so the extension png is matched as *.png and *.PNG;
        // a mixed *.Png matches neither.
        gchar* upper = g_ascii_strup(pattern.c_str(), -1);
        gtk_file_filter_add_pattern(filter, upper);
        g_free(upper);
        gtk_file_chooser_add_filter(chooser, filter);
        state->filters.push_back(filter);
    }
    // An index past the list leaves the initial filter to GTK, which also covers a request without
    // types.
    if (request.initialType < state->filters.size())
        gtk_file_chooser_set_filter(chooser, state->filters[request.initialType]);
    g_signal_connect(dialog, "response", G_CALLBACK(onSaveResponse), state);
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

    Status writeClipboardImage(const std::string& png) override {
        return callOnMainThread<Status>([png](auto done) { done(placeImageOnClipboard(png)); });
    }

    std::optional<SaveChoice> chooseSaveFile(const SaveChooser& request) override {
        // done travels into the dialog's state, so this returns only once the user has answered,
        // however long that takes.
        return callOnMainThread<std::optional<SaveChoice>>(
            [request](auto done) { showSaveChooser(request, std::move(done)); });
    }

    Choice chooseFolder(const std::string& title, const Choice& start) override {
        return callOnMainThread<Choice>(
            [title, start](auto done) { showPicker(title, start, std::move(done)); });
    }

    // GIO's launcher is safe from any thread; the request thread waits for it, never the main loop.
    Status openAddress(const std::string& address) override { return launch(address.c_str()); }

    Status openFile(const std::string& path) override {
        GError* error = nullptr;
        // The launcher takes a URI. The conversion escapes a space as %20 and a # as %23, so they
        // stay part of the file name, and it fails for a relative path, which ends in the error
        // below.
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

// The class holds no data of its own, so separate instances are interchangeable and share
// lastSaveFolder.
std::shared_ptr<DesktopServices> desktopServices() { return std::make_shared<GtkDesktopServices>(); }

}  // namespace korvane::platform
