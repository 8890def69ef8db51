import app

// The sharpened image without on-image effect decorations.
BaseOutputImageLoader {}
