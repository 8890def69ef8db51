import QtQuick
import app

// A parameter row whose slider has one stop per integer of the range.
VelParameterSlider {
    id: root

    stepSliderComponent: VelStepSlider {
        id: stepSlider

        property int currentStep: 0

        function updateStepInfo() {
            if (previousStep !== currentStep)
                previousStep = currentStep
        }
        // The handle's position as a step of the range, halves upward.
        function calcCurrentStep() {
            return Math.floor(position * (root.sliderMaxValue - root.sliderMinValue) + 0.5) + root.sliderMinValue
        }
        function showCurrentStep() {
            const range = root.sliderMaxValue - root.sliderMinValue
            value = range > 0 ? (currentStep - root.sliderMinValue) / range : 0
        }

        steps: root.sliderMaxValue - root.sliderMinValue + 1
        onCurrentStepChanged: showCurrentStep()
        Component.onCompleted: showCurrentStep()
        // Only the user's moves are edits: a value that follows an undo or a
        // preset is no new edit.
        onMoved: {
            updateStepInfo()
            root.setValueAndActivateRootObject(calcCurrentStep())
        }
        onPressedChanged: {
            if (pressed)
                root.createHistoryCommand(currentStep)
            else
                root.emitStoreHistoryCommand()
        }
    }
}
