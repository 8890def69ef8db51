import multi_app

// The first window of a merge started by the host: the host's documents to
// pick from. The controller loads the main window once the merge starts,
// and this window then closes.
Window {
    objectName: "ApplicationWindow"
    visible: true
}
