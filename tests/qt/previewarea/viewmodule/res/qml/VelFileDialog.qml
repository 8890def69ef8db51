import app

BaseVelFileDialog {}
