% The main job's demo: the gallery of pictures made with the noise modules,
% written as PNG files into one folder. Named so as not to shadow Octave's
% own demo function.
%
%   octave-cli --path <folder of the modules> scripts/noise_demo.m [OUTDIR]
%
% OUTDIR defaults to the current folder. The gallery says where each picture
% went; a module that is not on the path is left out with a note.

outdir = pwd;
args = argv();
if numel(args) == 1 && args{1}(1) ~= '-'
  outdir = args{1};
end
addpath(fileparts(mfilename('fullpath')));
noise_gallery(outdir);
