import app

MainWindow {}
