import QtQuick

// Stays until something else ends the event loop.
Window {
    objectName: "ApplicationWindow"
}
