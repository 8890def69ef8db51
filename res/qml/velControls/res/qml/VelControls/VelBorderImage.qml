import QtQuick

// A stretchable nine-patch image; its users give the source and the borders.
BorderImage {
    asynchronous: true
}
