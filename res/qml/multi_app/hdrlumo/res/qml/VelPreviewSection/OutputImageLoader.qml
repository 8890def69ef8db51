import app

// The HDR application shows no decorators over its output image.
BaseOutputImageLoader {}
