function files = fractal_example(outdir)
%FRACTAL_EXAMPLE  Fractal sums of gradient and simplex noise, as pictures.
%   FILES = FRACTAL_EXAMPLE(OUTDIR) writes four 256 x 256 PNG pictures into
%   the folder OUTDIR (default: tempdir) and returns their file names:
%     fractal_gradnoise.png  6 octaves of GRADNOISE, lacunarity 2, gain 0.5
%     fractal_simplex.png    the same with SIMPLEX
%     fractal_rough.png      GRADNOISE with gain 0.7: more fine detail
%     fractal_smooth.png     GRADNOISE with gain 0.3: the coarse layers rule
%   The noise is 2-D (Z left out). Each picture is scaled by its own
%   range, its smallest value to black and its largest to white, so that
%   it uses the whole grey scale (dividing by the noise's bound would use
%   about a third of it).
%
%   See also NOISE_FRACTAL_SUM, GRADNOISE, SIMPLEX.

if nargin < 1
  outdir = tempdir;
end
n = 256;
[X, Y] = meshgrid((0:n - 1) * (4 / n));   % 4 units across: 4 coarse cells

% name, noise, octaves, lacunarity, gain
pictures = {
  'fractal_gradnoise', @gradnoise, 6, 2, 0.5
  'fractal_simplex',   @simplex,   6, 2, 0.5
  'fractal_rough',     @gradnoise, 6, 2, 0.7
  'fractal_smooth',    @gradnoise, 6, 2, 0.3
};
files = cell(size(pictures, 1), 1);
for p = 1:size(pictures, 1)
  [name, noise, octaves, lacunarity, gain] = pictures{p, :};
  V = noise_fractal_sum(noise, octaves, lacunarity, gain, X, Y);
  files{p} = fullfile(outdir, [name '.png']);
  grey = (V - min(V(:))) / (max(V(:)) - min(V(:)));
  imwrite(uint8(round(255 * grey)), files{p});
  fprintf('%s: %s, %d octaves, lacunarity %g, gain %g, values %.3f to %.3f\n', ...
         files{p}, func2str(noise), octaves, lacunarity, gain, min(V(:)), max(V(:)));
end
end
