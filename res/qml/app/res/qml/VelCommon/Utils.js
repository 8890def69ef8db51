// Small helpers of the shared views.
.pragma library

// The text with "&", "<" and ">" written as entities, ready for styled text.
function escapeHtml(text) {
    return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
}

// Scrolls the flickable as little as needed to show the item whole: its top
// edge at the top when it lies above, its bottom edge at the bottom when it
// lies below.
function scrollFlickableToItem(flickable, itemToScroll) {
    if (!itemToScroll)
        return
    const mapped = itemToScroll.mapToItem(flickable, 0, 0)
    if (mapped.y < 0) {
        flickable.contentY += mapped.y
        return
    }
    const overhang = mapped.y + itemToScroll.height - flickable.height
    if (overhang > 0)
        flickable.contentY += overhang
}

// With decimalFormat the value as text with one decimal; else the nearest
// whole number, halves upward.
function roundUpValue(in_value, decimalFormat) {
    if (decimalFormat)
        return Number(in_value).toFixed(1)
    return Math.round(in_value)
}

// Whether the value lies between the two bounds, both included, given in either order.
function isValueInRange(value, rangeValue1, rangeValue2) {
    return Math.min(rangeValue1, rangeValue2) <= value && value <= Math.max(rangeValue1, rangeValue2)
}
